"""The Windows installer and the command line under Wine, on an X server of the test's own.

The installer as a user runs it: silently for the current user (/S /CURRENTUSER), into
%LOCALAPPDATA%\\Programs\\soruveka with its key under HKCU, and the installed copy saving
under %APPDATA%; run again, and its uninstaller run, while the program runs, both refuse
(status 2) and change nothing; an upgrade over an older build, made here from the file
list of that build (a fixture), leaves exactly the new release's files. The command line
as cmd runs it: `soruveka --help` finds soruveka.com, which prints the whole help (UTF-8
with a byte-order mark and CR LF, as a pipe or file gets it) and ends with status 0; a bad
option ends with the Linux program's status 1.

Wine runs every program as an administrator and has no UAC: that the per-user install
needs none is read from the installer's manifest (it asks for the highest rights the user
has, which for a standard user are their own) and from where it wrote.

    SORUVEKA_WINDOWS_STAGE       the portable copy (soruveka.exe, soruveka.com, DLLs)
    SORUVEKA_WINDOWS_INSTALLER   the installer (…-setup.exe)
    SORUVEKA_SOURCE_DIR          the source tree (packaging/windows/files-before-list.txt)
"""

import hashlib
import os
import pathlib
import shutil

import pytest

import harness
from harness import PROFILE_FILE as PROFILE
from harness import wine as hwine
from harness.wine_driver import WineCopy

TIMEOUT_S = WineCopy.TIMEOUT_S
INSTALL_S = 300
BOM = b"\xef\xbb\xbf"
# The installer's refusal (packaging/windows/soruveka.nsi).
STATUS_REFUSED = 2
USAGE_ERROR_STATUS = 1
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\soruveka"
# What an installed copy holds beside the program's files.
INSTALLER_OWN = {"installed.marker", "installed-files.txt", "uninstall.exe"}
TYPED = ["1961", "0101"]
SAVED_LINE = b'"1961","0101","","","","","",""\r\n'


def _need(name):
    value = os.environ.get(name)
    if not value:
        harness.skip("%s is not set (the Windows build's CTest sets it)" % name)
    return pathlib.Path(value)


def stage():
    path = _need("SORUVEKA_WINDOWS_STAGE")
    assert (path / "soruveka.com").is_file(), "no soruveka.com in %s" % path
    return path


def installer():
    path = _need("SORUVEKA_WINDOWS_INSTALLER")
    if not path.is_file():
        harness.skip("no installer at %s (bash scripts/build-windows.sh makes it)" % path)
    return path


def files_of(folder):
    """{relative path: sha256} of every file under ``folder``."""
    return {p.relative_to(folder).as_posix(): hashlib.sha256(p.read_bytes()).hexdigest()
            for p in sorted(folder.rglob("*")) if p.is_file()}


def folder_state(folder):
    """Every file and folder under ``folder`` with its bytes' digest and change time."""
    return {p.relative_to(folder).as_posix(): (p.is_dir(), p.stat().st_mtime_ns,
                                               None if p.is_dir() else hashlib.sha256(p.read_bytes()).hexdigest())
            for p in sorted(folder.rglob("*"))}


def user_folder(prefix, *parts):
    users = [u for u in (prefix.prefix / "drive_c" / "users").iterdir() if u.name not in ("Public", "public")]
    assert len(users) == 1, users
    return users[0].joinpath(*parts)


def per_user_install_folder(prefix):
    return user_folder(prefix, "AppData", "Local", "Programs", "soruveka")


def install_for_current_user(prefix):
    harness.step("the installer, silently, for the current user (/S /CURRENTUSER)")
    result = prefix.run([installer(), "/S", "/CURRENTUSER"], INSTALL_S)
    assert result.returncode == 0, "the installer ended with status %s" % result.returncode
    folder = per_user_install_folder(prefix)
    assert (folder / "soruveka.exe").is_file(), "nothing installed in %s" % folder
    return folder


def on_drive_c(prefix, path):
    """``path`` inside the prefix's drive_c as Windows names it (C:\\...)."""
    return "C:\\" + str(path.relative_to(prefix.prefix / "drive_c")).replace("/", "\\")


def uninstall_in_place(prefix, folder):
    """The uninstaller run where it lies (_?=, the folder as the installer named it), so
    that its status is its own: run otherwise it copies itself away and ends at once."""
    return prefix.run([folder / "uninstall.exe", "/S", "_?=" + on_drive_c(prefix, folder)], INSTALL_S)


def registry_has(prefix, root, key):
    return prefix.run(["reg", "query", root + "\\" + key], hwine.WINE_CALL_S).returncode == 0


def cmd(prefix, folder, line):
    """``line`` in cmd, in ``folder``: what a user types at the prompt there."""
    return prefix.run(["cmd", "/c", "cd /d %s && %s" % (prefix.to_windows(folder), line)], TIMEOUT_S, binary=True)


def test_the_command_line_answers_in_cmd(wine_desktop):
    session, prefix = wine_desktop
    folder = session.work / "app"
    shutil.copytree(stage(), folder)

    harness.step("soruveka --help through cmd: soruveka.com answers, whole, status 0")
    result = cmd(prefix, folder, "soruveka --help")
    assert result.returncode == 0, "status %s: %r" % (result.returncode, result.stderr[-400:])
    out = result.stdout
    assert out.startswith(BOM), "no byte-order mark: %r" % out[:40]
    assert b"\n" not in out.replace(b"\r\n", b""), "a line ends without CR LF"
    text = out[len(BOM):].decode("utf-8")
    assert text.startswith("使い方: soruveka [オプション]\r\n"), text[:200]
    assert "\r\nUsage: soruveka [options]\r\n" in text
    assert text.endswith("except -reverse: the windows are laid out left to right only.\r\n"), text[-200:]
    assert "-display" not in text and "X11" not in text, "the Windows help names X11's options"
    assert "-h, --help, /?" in text

    harness.step("/? is the same as --help")
    assert cmd(prefix, folder, "soruveka /?").stdout == out

    harness.step("--version and a bad option")
    version = cmd(prefix, folder, "soruveka --version")
    assert version.returncode == 0 and version.stdout.startswith(BOM) and version.stdout.endswith(b"\r\n")
    assert version.stdout[len(BOM):].decode().startswith("soruveka ")
    bad = cmd(prefix, folder, "soruveka --bogus")
    assert bad.returncode == USAGE_ERROR_STATUS, "a bad option: status %s" % bad.returncode
    error = bad.stderr[len(BOM):].decode("utf-8") if bad.stderr.startswith(BOM) else bad.stderr.decode("utf-8")
    assert error.startswith("soruveka: 不明なオプション「bogus」です。\r\nsoruveka: Unknown option 'bogus'.\r\n"), error[:300]
    assert bad.stdout == b""

    harness.step("redirected to a file: one byte-order mark, also when appended to")
    cmd(prefix, folder, "soruveka --version > out.txt && soruveka --version >> out.txt")
    written = (folder / "out.txt").read_bytes()
    assert written.startswith(BOM) and written.count(BOM) == 1, written
    assert written[len(BOM):].decode().count("soruveka ") == 2


def test_a_per_user_install_needs_no_administrator_and_saves_under_appdata(wine_desktop):
    session, prefix = wine_desktop
    # A standard user is given what "highest" asks for without a prompt: their own rights.
    manifest = installer().read_bytes()
    assert b'level="highestAvailable"' in manifest and b"requireAdministrator" not in manifest
    folder = install_for_current_user(prefix)
    program_files = prefix.prefix / "drive_c" / "Program Files" / "soruveka"
    assert not program_files.exists(), "the per-user install wrote into Program Files"
    new = files_of(stage())
    assert set(files_of(folder)) == set(new) | INSTALLER_OWN
    assert registry_has(prefix, "HKCU", UNINSTALL_KEY), "no uninstall key under HKCU"
    assert not registry_has(prefix, "HKLM", UNINSTALL_KEY), "a per-user install wrote under HKLM"

    app = WineCopy.open(session, prefix, folder / "soruveka.exe", log="installed")
    app.open_settings()
    app.type_profile(TYPED)
    app.save_settings()
    profile = user_folder(prefix, "AppData", "Roaming", "soruveka", PROFILE)
    harness.wait_until(lambda: profile.is_file() and profile.read_bytes() == SAVED_LINE, TIMEOUT_S,
                       "%%APPDATA%%\\soruveka\\%s holding %r" % (PROFILE, SAVED_LINE))
    assert not (folder / PROFILE).exists(), "the installed copy saved beside itself"
    # A history file beside the profile is the user's too.
    history = profile.with_name("Loto-history.sqlite")
    history.write_bytes(b"history")
    app.close_settings()
    app.exit_by_menu()

    harness.step("the uninstaller removes the program and its key, and keeps the profile")
    result = uninstall_in_place(prefix, folder)
    assert result.returncode == 0, "the uninstaller ended with status %s" % result.returncode
    assert sorted(files_of(folder)) == ["uninstall.exe"], sorted(files_of(folder))
    assert not registry_has(prefix, "HKCU", UNINSTALL_KEY), "the uninstall key stayed"
    assert profile.read_bytes() == SAVED_LINE and history.read_bytes() == b"history"


def test_the_installer_and_uninstaller_refuse_while_the_program_runs(wine_desktop):
    session, prefix = wine_desktop
    folder = install_for_current_user(prefix)
    app = WineCopy.launch(session, prefix, folder / "soruveka.exe", log="running")
    app.window("maxim")
    before = folder_state(folder)

    harness.step("the installer again while the program runs: refused, nothing changed")
    result = prefix.run([installer(), "/S", "/CURRENTUSER"], INSTALL_S)
    assert result.returncode == STATUS_REFUSED, "the installer ended with status %s" % result.returncode
    assert folder_state(folder) == before, "the refused installer changed the install folder"

    harness.step("the uninstaller while the program runs: refused, nothing changed")
    result = uninstall_in_place(prefix, folder)
    assert result.returncode == STATUS_REFUSED, "the uninstaller ended with status %s" % result.returncode
    assert folder_state(folder) == before, "the refused uninstaller changed the install folder"
    assert registry_has(prefix, "HKCU", UNINSTALL_KEY), "the refused uninstaller removed the key"
    assert app.alive(), "the program ended"

    app.pass_maxim()
    app.exit_by_menu()
    harness.step("with the program ended, the installer goes on")
    result = prefix.run([installer(), "/S", "/CURRENTUSER"], INSTALL_S)
    assert result.returncode == 0, "the installer ended with status %s" % result.returncode


def files_before_list():
    text = (_need("SORUVEKA_SOURCE_DIR") / "packaging/windows/files-before-list.txt").read_text(encoding="utf-8")
    return [line.strip() for line in text.splitlines() if line.strip() and not line.startswith("#")]


# An older build as it lies installed: its files (bytes of its own), its marker, and, for
# a build that recorded one, its file list. Each case names files that the new release
# no longer ships, which the upgrade must remove.
OLDER_BUILDS = {
    # Release 1.0.0: no list; the installer knows its files.
    "1.0.0, without a list": dict(dropped=[], listed=False),
    # A build that recorded its list and shipped a DLL and a plugin folder since dropped.
    "with a list": dict(dropped=["libold-1.dll", "plugins/imageformats/qold.dll"], listed=True),
}


@pytest.mark.parametrize("case", sorted(OLDER_BUILDS))
def test_an_upgrade_leaves_exactly_the_new_files(wine_desktop, case):
    session, prefix = wine_desktop
    older = OLDER_BUILDS[case]
    folder = per_user_install_folder(prefix)
    old_files = files_before_list() + older["dropped"]
    for name in old_files:
        path = folder / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(b"older build: " + name.encode())
    (folder / "installed.marker").write_text("older\r\n")
    if older["listed"]:
        folders = sorted({str(pathlib.PurePosixPath(n).parent) for n in old_files} - {"."}, reverse=True)
        lines = [n.replace("/", "\\") for n in old_files] + [f.replace("/", "\\") + "\\" for f in folders]
        (folder / "installed-files.txt").write_bytes("".join(line + "\r\n" for line in lines).encode())
    # Something of the user's in the install folder stays.
    (folder / "notes.txt").write_bytes(b"mine")

    result = prefix.run([installer(), "/S", "/CURRENTUSER"], INSTALL_S)
    assert result.returncode == 0, "the installer ended with status %s" % result.returncode
    new = files_of(stage())
    installed = files_of(folder)
    assert set(installed) == set(new) | INSTALLER_OWN | {"notes.txt"}, \
        "left or missing: %s" % sorted(set(installed) ^ (set(new) | INSTALLER_OWN | {"notes.txt"}))
    assert all(installed[name] == digest for name, digest in new.items()), "a file is not the new release's"
    assert not (folder / "plugins" / "imageformats").exists(), "an emptied folder of the older build stayed"
    listed = (folder / "installed-files.txt").read_bytes().decode().split("\r\n")
    assert sorted(n for n in listed if n and not n.endswith("\\")) == sorted(n.replace("/", "\\") for n in new)
