#!/usr/bin/env python3
"""Runs the Windows test programs of a cross build under Wine: CTest's emulator.

    wine_run.py --prepare            make a fresh private Wine prefix (Windows 10) and start
                                     the pass's X server
    wine_run.py PROGRAM.exe [ARG...] run one program in it; its exit status is the program's
    wine_run.py --cleanup            stop the prefix's wine server and the X server, and
                                     remove the prefix

The prefix, the folders the programs' DLLs come from and the deadlines are given through
the environment, which tests/CMakeLists.txt sets for every test:

    SORUVEKA_WINEPREFIX   the private prefix (inside the build folder; never ~/.wine)
    SORUVEKA_WINE_DLLS    folders holding the DLLs (Qt's bin, the MinGW runtime), ':'-separated
    SORUVEKA_WINE_TIMEOUT seconds a program may run (default 120) before it is ended
    SORUVEKA_WINE_QTEST_LOG  1 for a Qt Test program: its log is also written to a file

Wine needs a display for every window, and the programs' windows are real Windows windows
(they run on Qt's Windows platform, see below): the pass has one Xvfb of its own, started under the
X server tests' lock (/tmp/.soruveka-xvfb.lock) so that it never takes another server's
display, and bounded in time, so that a pass that is cut short leaves no server behind
for long.

Each program runs on a Wine desktop of its own (a virtual desktop the size of the X screen,
named after the program): the programs of a parallel pass would otherwise share one
desktop, where a window one of them shows takes the activation, and with it the keyboard
focus, from another's, as no Windows machine lets a background program do. Inside a
virtual desktop Wine also places and activates windows itself, with no wait for a window
manager (the pass's Xvfb has none; on the X root window Wine waits up to 2 s at every
window's show for one to mark it).

Wine hands a Windows program none of the QT_ variables of the Unix side (they are meant for
the host's Qt); the CTest environment's QT_ variables reach the program through Wine's
WINEQT_ names, QT_QPA_PLATFORM excepted: the programs run on Qt's Windows platform, the one
their users get (Qt's offscreen platform has no fonts at all on Windows).

The prefix stands in for a Japanese Windows in its fonts: a Japanese Windows has MS PGothic
and MS Gothic, the faces the program asks for first, and Wine has neither. Wine's font
replacements give those names (English and Japanese) the IPA gothics, proportional and
fixed-pitch, which the machine has for the Linux build (fonts-ipafont-gothic) and which
Wine takes from the system through fontconfig. The prefix fails to prepare when they
are missing, rather than letting the tests measure captions in a face no Japanese
Windows draws them in.

Wine is started without its .NET and HTML prompts (WINEDLLOVERRIDES), without debug
noise, and with its crash dialog off, so that nothing waits for a click. A Qt Test
program writes its log to a file (-o FILE,txt) that is printed afterwards: run this way,
Wine does not hand the program's console output through. Every call to Wine has a deadline.
"""

import fcntl
import os
import shutil
import signal
import subprocess
import sys
import select
import tempfile
import time
from pathlib import Path

PREPARE_TIMEOUT = 300    # a first wineboot makes the whole prefix
COMMAND_TIMEOUT = 120    # winecfg, reg and the like
SERVER_TIMEOUT = 60      # the wine server writing the registry out and ending
SERVER_LINGER = 120      # seconds the pass's wine server stays after its last program
DEFAULT_RUN_TIMEOUT = 120
WINDOWS_VERSION = "win10"
XVFB_LOCK = "/tmp/.soruveka-xvfb.lock"
XVFB_LOCK_TIMEOUT = 120
XVFB_START_TIMEOUT = 30
XVFB_LIFETIME = 3 * 3600  # longer than any pass; ends a server whose pass was cut short
# Room for the main window at twice the scale (tst_logolabel_scale_2), as on a screen
# its user has set to 200 %.
XVFB_SIZE = "1920x1440"
XVFB_SCREEN = XVFB_SIZE + "x24"
DESKTOP_SIZE = XVFB_SIZE  # each program's Wine desktop: the whole X screen
# Qt variables CTest sets that do not reach the program: the pass runs on Qt's Windows
# platform (see above).
QT_VARIABLES_KEPT_BACK = ("QT_QPA_PLATFORM",)
# Wine's replacements: a face name the program asks for, and the installed face drawn
# for it. The names are written to a UTF-16 registry file, whatever the locale.
FONT_REPLACEMENTS_KEY = r"HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements"
FONT_REPLACEMENTS = {
    "MS PGothic": "IPAPGothic",
    "ＭＳ Ｐゴシック": "IPAPGothic",
    "MS Gothic": "IPAGothic",
    "ＭＳ ゴシック": "IPAGothic",
}


def fail(message):
    print(f"wine_run: {message}", file=sys.stderr)
    sys.exit(2)


def wine_prefix():
    prefix = os.environ.get("SORUVEKA_WINEPREFIX")
    if not prefix:
        fail("SORUVEKA_WINEPREFIX is not set")
    return Path(prefix)


def windows_path(unix_path):
    # Wine's drive Z: is the Unix root.
    return "Z:" + str(Path(unix_path).resolve()).replace("/", "\\")


def display_file():
    # Beside the prefix, so that making the prefix afresh does not lose it (as the
    # font replacements' registry file).
    return wine_prefix().with_name(wine_prefix().name + ".display")


class XvfbLock:
    """The X server tests' start lock, taken with a deadline."""

    def __enter__(self):
        self.handle = open(XVFB_LOCK, "a")
        deadline = time.monotonic() + XVFB_LOCK_TIMEOUT
        while True:
            try:
                fcntl.flock(self.handle, fcntl.LOCK_EX | fcntl.LOCK_NB)
                return self
            except BlockingIOError:
                if time.monotonic() > deadline:
                    fail(f"the X server lock {XVFB_LOCK} was not free within {XVFB_LOCK_TIMEOUT} s")
                time.sleep(0.1)

    def __exit__(self, *exc):
        self.handle.close()


def start_xvfb():
    if not shutil.which("Xvfb"):
        fail("Xvfb is missing (Debian: xvfb)")
    read_end, write_end = os.pipe()
    with XvfbLock():
        # Its own session, no pipe of ours but the display pipe, so that CTest does not
        # wait for it after the set-up test ends.
        server = subprocess.Popen(
            ["timeout", str(XVFB_LIFETIME), "Xvfb", "-displayfd", str(write_end),
             "-screen", "0", XVFB_SCREEN, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), start_new_session=True,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + XVFB_START_TIMEOUT
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                os.killpg(server.pid, signal.SIGKILL)
                fail("Xvfb gave no display number")
            number += chunk
        os.close(read_end)
    display_file().write_text(f":{number.decode().strip()} {server.pid}\n")
    return f":{number.decode().strip()}"


def stop_xvfb():
    if not display_file().exists():
        return
    _, pid = display_file().read_text().split()
    with XvfbLock():
        try:
            os.killpg(int(pid), signal.SIGTERM)
        except ProcessLookupError:
            pass
    display_file().unlink()


def wine_environment():
    env = dict(os.environ)
    env["WINEPREFIX"] = str(wine_prefix())
    env["WINEDEBUG"] = "-all"
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    env["WINEARCH"] = "win64"
    dlls = [d for d in os.environ.get("SORUVEKA_WINE_DLLS", "").split(":") if d]
    env["WINEPATH"] = ";".join(windows_path(d) for d in dlls)
    if display_file().exists():
        env["DISPLAY"] = display_file().read_text().split()[0]
    # Wine drops QT_X and hands WINEQT_X to the program as QT_X.
    for name, value in os.environ.items():
        if name.startswith("QT_") and name not in QT_VARIABLES_KEPT_BACK:
            env["WINE" + name] = value
    return env


def run_bounded(command, timeout, env, **kwargs):
    """Runs a command with a deadline; on expiry its whole process group is ended."""
    with subprocess.Popen(command, env=env, start_new_session=True, **kwargs) as process:
        try:
            process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait(timeout=COMMAND_TIMEOUT)
            raise
        return process.returncode


def wineserver():
    return shutil.which("wineserver") or "/usr/lib/wine/wineserver64"


def start_server(env):
    """A wine server and the desktop's services that no test program starts.

    The first program of a prefix starts the server and the services (explorer.exe,
    services.exe ...), which keep that program's output open as long as they live: CTest
    would wait for them at the end of whatever test came first. Started here with no
    output, they stay for the pass, and end SERVER_LINGER seconds after the last program
    (a pass that is cut short leaves nothing behind for long)."""
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run_bounded([wineserver(), f"-p{SERVER_LINGER}"], SERVER_TIMEOUT, env, **quiet)
    status = run_bounded(["wine", "cmd", "/c", "exit"], COMMAND_TIMEOUT, env, **quiet)
    if status != 0:
        fail(f"the Wine desktop did not start (status {status})")


def stop_server(env, kill):
    server = wineserver()
    try:
        run_bounded([server, "-k" if kill else "-w"], SERVER_TIMEOUT, env)
    except subprocess.TimeoutExpired:
        run_bounded([server, "-k"], SERVER_TIMEOUT, env)


def check_replacement_fonts():
    """The faces the replacements name must be the system's, as fontconfig lists them."""
    if not shutil.which("fc-list"):
        fail("fc-list is missing (Debian: fontconfig)")
    for face in sorted(set(FONT_REPLACEMENTS.values())):
        if subprocess.run(["fc-list", "-q", face], timeout=COMMAND_TIMEOUT).returncode != 0:
            fail(f"the font {face} is missing (Debian: fonts-ipafont-gothic)")


def write_font_replacements(path):
    lines = ["Windows Registry Editor Version 5.00", "", f"[{FONT_REPLACEMENTS_KEY}]"]
    lines += [f'"{name}"="{face}"' for name, face in FONT_REPLACEMENTS.items()]
    path.write_bytes("\r\n".join(lines + [""]).encode("utf-16"))


def replacements_file():
    return wine_prefix().with_name(wine_prefix().name + ".fonts.reg")


def prepare():
    check_replacement_fonts()
    prefix = wine_prefix()
    if prefix.exists():
        stop_server(wine_environment(), kill=True)
        shutil.rmtree(prefix)
    stop_xvfb()
    display = start_xvfb()
    env = wine_environment()
    prefix.parent.mkdir(parents=True, exist_ok=True)
    write_font_replacements(replacements_file())
    steps = [
        (["wineboot", "-i"], PREPARE_TIMEOUT),
        (["winecfg", "-v", WINDOWS_VERSION], COMMAND_TIMEOUT),
        (["wine", "reg", "add", r"HKCU\Software\Wine\WineDbg", "/v", "ShowCrashDialog",
          "/t", "REG_DWORD", "/d", "0", "/f"], COMMAND_TIMEOUT),
        (["wine", "reg", "import", windows_path(replacements_file())], COMMAND_TIMEOUT),
    ]
    for command, timeout in steps:
        status = run_bounded(command, timeout, env, stdout=subprocess.DEVNULL)
        if status != 0:
            fail(f"{' '.join(command)} ended with status {status}")
    # The registry is written out when the server ends; then the pass's own server.
    stop_server(env, kill=False)
    start_server(env)
    print(f"Wine prefix ready: {prefix} ({WINDOWS_VERSION}), display {display}")
    return 0


def cleanup():
    prefix = wine_prefix()
    if prefix.exists():
        stop_server(wine_environment(), kill=True)
        shutil.rmtree(prefix, ignore_errors=True)
    replacements_file().unlink(missing_ok=True)
    stop_xvfb()
    return 0


def give_own_desktop(program, env):
    """Makes Wine start `program` on a virtual desktop named after it (Wine's per-program
    setting); runs of one program at the same time share it."""
    name = Path(program).stem
    entries = (
        "REGEDIT4\r\n\r\n"
        f"[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\{Path(program).name}\\Explorer]\r\n"
        f'"Desktop"="{name}"\r\n\r\n'
        "[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]\r\n"
        f'"{name}"="{DESKTOP_SIZE}"\r\n'
    )
    handle, path = tempfile.mkstemp(prefix="desktop-", suffix=".reg")
    try:
        with os.fdopen(handle, "w", encoding="ascii") as file:
            file.write(entries)
        status = run_bounded(["wine", "reg", "import", windows_path(path)], COMMAND_TIMEOUT, env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    finally:
        Path(path).unlink(missing_ok=True)
    if status != 0:
        fail(f"the desktop of {name} could not be set (reg import ended with status {status})")


def run_program(program, arguments):
    env = wine_environment()
    if not wine_prefix().is_dir() or not display_file().exists():
        fail(f"no Wine prefix at {wine_prefix()} (the wine_prefix fixture makes it)")
    give_own_desktop(program, env)
    timeout = float(os.environ.get("SORUVEKA_WINE_TIMEOUT", DEFAULT_RUN_TIMEOUT))
    log = None
    command = ["wine", program, *arguments]
    # Only for a Qt Test program (the test says so) that was given no log of its own.
    if os.environ.get("SORUVEKA_WINE_QTEST_LOG") == "1" and "-o" not in arguments:
        handle, log = tempfile.mkstemp(prefix="qtest-", suffix=".txt")
        os.close(handle)
        command += ["-o", f"{windows_path(log)},txt"]
    # The program's own output goes to a file as well, not to CTest's pipe, which any
    # process Wine starts on the program's behalf would hold open.
    with tempfile.TemporaryFile() as output:
        try:
            status = run_bounded(command, timeout, env, stdin=subprocess.DEVNULL, stdout=output, stderr=output)
        except subprocess.TimeoutExpired:
            print(f"wine_run: {program} did not end within {timeout:.0f} s; ended", file=sys.stderr)
            status = 124
        output.seek(0)
        sys.stdout.write(output.read().decode("utf-8", errors="replace"))
    if log:
        text = Path(log).read_text(encoding="utf-8", errors="replace")
        Path(log).unlink(missing_ok=True)
        print(text, end="" if text.endswith("\n") else "\n")
    return status


def main(argv):
    if len(argv) < 2:
        fail(__doc__.strip().splitlines()[2])
    if argv[1] == "--prepare":
        return prepare()
    if argv[1] == "--cleanup":
        return cleanup()
    return run_program(argv[1], argv[2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
