"""The release signed, as a build with a certificate signs it (packaging/windows/sign.sh,
soruveka.nsi): a throw-away self-signed code-signing certificate made here with openssl,
in a PKCS#12 file with a password, signs a copy of the stage folder (every .exe, .com and
.dll) and an installer made again from the release's file lists, which signs itself and
its uninstaller as makensis writes them; `osslsigncode verify` then checks each against
that certificate. The password never stands on a command line: every process's command
line is read while the signing runs.

    SORUVEKA_WINDOWS_STAGE      the stage folder
    SORUVEKA_INSTALLER_FILES    the installer's file lists (installer-files.nsh)
    SORUVEKA_VERSION            the program's version
    SORUVEKA_SOURCE_DIR         the source tree

Skipped without osslsigncode, openssl or makensis (scripts/setup.sh installs them).
"""

import os
import pathlib
import shutil
import subprocess
import threading

import pytest

TOOL_TIMEOUT_S = 300
PASSWORD = "throw-away password 山田"


def env(name):
    value = os.environ.get(name)
    if not value:
        pytest.fail(f"{name} is not set (the Windows build's CTest sets it)")
    return value


def run(args, **kw):
    return subprocess.run([str(a) for a in args], capture_output=True, text=True, timeout=TOOL_TIMEOUT_S, **kw)


@pytest.fixture(scope="module")
def certificate(tmp_path_factory):
    for tool in ("osslsigncode", "openssl", "makensis"):
        if shutil.which(tool) is None:
            pytest.skip(f"{tool} is missing (bash scripts/setup.sh installs it)")
    folder = tmp_path_factory.mktemp("certificate")
    key, cert, pfx = folder / "key.pem", folder / "cert.pem", folder / "signer.pfx"
    made = run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Soruveka test signer",
                "-addext", "extendedKeyUsage=codeSigning", "-keyout", key, "-out", cert])
    assert made.returncode == 0, made.stderr
    packed = run(["openssl", "pkcs12", "-export", "-inkey", key, "-in", cert, "-out", pfx, "-passout", "env:PFX_PASSWORD"],
                 env=dict(os.environ, PFX_PASSWORD=PASSWORD))
    assert packed.returncode == 0, packed.stderr
    return cert, pfx


def signing_env(pfx):
    return dict(os.environ, SORUVEKA_SIGN_PFX=str(pfx), SORUVEKA_SIGN_PASSWORD=PASSWORD)


def verify(cert, path):
    checked = run(["osslsigncode", "verify", "-CAfile", cert, "-in", path])
    assert checked.returncode == 0 and "Signature verification: ok" in checked.stdout, \
        f"{path.name}: {checked.stdout[-600:]}{checked.stderr[-600:]}"


class CommandLines:
    """Every process's command line, read again and again while it runs."""

    def __init__(self):
        self.seen = set()
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.watch, daemon=True)

    def watch(self):
        while not self.stop.is_set():
            for entry in os.listdir("/proc"):
                if entry.isdigit():
                    try:
                        with open(f"/proc/{entry}/cmdline", "rb") as f:
                            self.seen.add(f.read().replace(b"\0", b" ").decode("utf-8", "replace"))
                    except OSError:
                        pass

    def __enter__(self):
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.stop.set()
        self.thread.join(10)
        return False


def test_every_program_and_dll_of_the_stage_is_signed(certificate, tmp_path):
    cert, pfx = certificate
    stage = tmp_path / "stage"
    shutil.copytree(env("SORUVEKA_WINDOWS_STAGE"), stage)
    sign = pathlib.Path(env("SORUVEKA_SOURCE_DIR")) / "packaging/windows/sign.sh"
    with CommandLines() as lines:
        signed = run(["bash", sign, "--tree", stage], env=signing_env(pfx))
    assert signed.returncode == 0, signed.stderr
    binaries = sorted(p for p in stage.rglob("*") if p.suffix.lower() in (".exe", ".com", ".dll"))
    assert {p.name for p in binaries} >= {"soruveka.exe", "soruveka.com", "Qt6Core.dll", "qwindows.dll"}
    for binary in binaries:
        verify(cert, binary)
    assert lines.seen, "no command line was read"
    assert not [line for line in lines.seen if PASSWORD in line], "the password stood on a command line"
    assert not list(stage.rglob("*.signed")), "a half-signed file stayed"


def test_without_a_certificate_nothing_is_signed(tmp_path):
    program = tmp_path / "soruveka.exe"
    shutil.copy(pathlib.Path(env("SORUVEKA_WINDOWS_STAGE")) / "soruveka.exe", program)
    before = program.read_bytes()
    sign = pathlib.Path(env("SORUVEKA_SOURCE_DIR")) / "packaging/windows/sign.sh"
    quiet = run(["bash", sign, program], env={k: v for k, v in os.environ.items() if not k.startswith("SORUVEKA_SIGN_")})
    assert quiet.returncode == 0 and quiet.stdout == "" and quiet.stderr == ""
    assert program.read_bytes() == before


def test_the_installer_and_its_uninstaller_are_signed(certificate, tmp_path):
    cert, pfx = certificate
    source = pathlib.Path(env("SORUVEKA_SOURCE_DIR"))
    # The signing command as the build gives it, keeping a copy of each file it signed:
    # the uninstaller exists only inside the installer otherwise.
    kept = tmp_path / "kept"
    kept.mkdir()
    wrapper = tmp_path / "sign-and-keep.sh"
    wrapper.write_text('set -e\nbash "%s" "$1"\ncp "$1" "%s/$(date +%%s%%N).exe"\n'
                       % (source / "packaging/windows/sign.sh", kept))
    installer = tmp_path / "setup.exe"
    made = run(["makensis", "-V2", "-INPUTCHARSET", "UTF8", "-DVERSION=" + env("SORUVEKA_VERSION"),
                "-DSTAGE=" + env("SORUVEKA_WINDOWS_STAGE"), "-DFILES=" + env("SORUVEKA_INSTALLER_FILES"),
                "-DICON=" + str(source / "assets/main/soruveka.ico"), "-DSIGN=bash " + str(wrapper),
                "-DOUT_FILE=" + str(installer), source / "packaging/windows/soruveka.nsi"], env=signing_env(pfx))
    assert made.returncode == 0, made.stdout[-2000:] + made.stderr[-2000:]
    verify(cert, installer)
    signed = sorted(kept.iterdir())
    # The uninstaller first (makensis finishes it before the installer), then the installer.
    assert len(signed) == 2, [p.name for p in signed]
    for path in signed:
        verify(cert, path)
    assert signed[-1].read_bytes() == installer.read_bytes()
