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

The prefix is made as every Wine prefix of the tests is, by the end-to-end harness
(tests/e2e/harness/wine.py: Windows 10, the font replacements of a Japanese Windows, no
.NET or HTML prompts, the crash dialog off), so that the Qt Test programs and the
end-to-end tests run on the same Windows; the bounded calls, the wine and wineserver
lookup and the X server start come from the harness too.

Wine needs a display for every window, and the programs' windows are real Windows windows
(they run on Qt's Windows platform, see below): the pass has one Xvfb of its own, started by
the harness under the X server tests' lock (/tmp/.soruveka-xvfb.lock) so that it never
takes another server's display, and bounded in time, so that a pass that is cut short
leaves no server behind for long.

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

A Qt Test program writes its log to a file (-o FILE,txt) that is printed afterwards: run
this way, Wine does not hand the program's console output through. Every call to Wine has
a deadline.
"""

import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
sys.dont_write_bytecode = True

from harness import xserver  # noqa: E402
from harness import wine as hwine  # noqa: E402
from harness.proc import CallTimeout, call  # noqa: E402

PREPARE_TIMEOUT = 300    # a first wineboot makes the whole prefix
COMMAND_TIMEOUT = hwine.WINE_CALL_S  # reg and the like
SERVER_TIMEOUT = 60      # the wine server writing the registry out and ending
SERVER_LINGER = 120      # seconds the pass's wine server stays after its last program
DEFAULT_RUN_TIMEOUT = 120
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


def fail(message):
    print(f"wine_run: {message}", file=sys.stderr)
    sys.exit(2)


def wine_prefix():
    prefix = os.environ.get("SORUVEKA_WINEPREFIX")
    if not prefix:
        fail("SORUVEKA_WINEPREFIX is not set")
    return Path(prefix)


def windows_path(unix_path):
    return hwine.to_windows(Path(unix_path).resolve())


def display_file():
    # Beside the prefix, so that making the prefix afresh does not lose it (as the
    # display of a fresh Xvfb).
    return wine_prefix().with_name(wine_prefix().name + ".display")


def start_xvfb():
    if not shutil.which("Xvfb"):
        fail("Xvfb is missing (Debian: xvfb)")
    try:
        display, pid = xserver.start_detached(XVFB_SCREEN, XVFB_LIFETIME, XVFB_LOCK_TIMEOUT, XVFB_START_TIMEOUT)
    except (xserver.XServerError, FileNotFoundError) as error:
        fail(f"the X server did not start: {error}")
    display_file().write_text(f"{display} {pid}\n")
    return display


def stop_xvfb():
    if not display_file().exists():
        return
    _, pid = display_file().read_text().split()
    try:
        xserver.stop_detached(int(pid), XVFB_LOCK_TIMEOUT)
    except xserver.XServerError as error:
        fail(str(error))
    display_file().unlink()


def wine_environment():
    env = hwine.wine_environment(os.environ, wine_prefix())
    dlls = [d for d in os.environ.get("SORUVEKA_WINE_DLLS", "").split(":") if d]
    env["WINEPATH"] = ";".join(windows_path(d) for d in dlls)
    if display_file().exists():
        env["DISPLAY"] = display_file().read_text().split()[0]
    # Wine drops QT_X and hands WINEQT_X to the program as QT_X.
    for name, value in os.environ.items():
        if name.startswith("QT_") and name not in QT_VARIABLES_KEPT_BACK:
            env["WINE" + name] = value
    return env


def wine():
    command = hwine.wine_command()
    if command is None:
        fail("neither wine64 nor wine is on PATH (Debian: wine, wine64)")
    return command


def wineserver():
    server = hwine.wineserver()
    if server is None:
        fail("wineserver is missing (Debian: wine64)")
    return server


def start_server(env):
    """A wine server and the desktop's services that no test program starts.

    The first program of a prefix starts the server and the services (explorer.exe,
    services.exe ...), which keep that program's output open as long as they live: CTest
    would wait for them at the end of whatever test came first. Started here with no
    output, they stay for the pass, and end SERVER_LINGER seconds after the last program
    (a pass that is cut short leaves nothing behind for long)."""
    quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    call([wineserver(), f"-p{SERVER_LINGER}"], SERVER_TIMEOUT, env, **quiet)
    status = call(wine() + ["cmd", "/c", "exit"], COMMAND_TIMEOUT, env, **quiet)
    if status != 0:
        fail(f"the Wine desktop did not start (status {status})")


def stop_server(env, kill):
    server = wineserver()
    try:
        call([server, "-k" if kill else "-w"], SERVER_TIMEOUT, env=env, stdin=None)
    except CallTimeout:
        call([server, "-k"], SERVER_TIMEOUT, env=env, stdin=None)


def prepare():
    prefix = wine_prefix()
    if prefix.exists():
        stop_server(wine_environment(), kill=True)
        shutil.rmtree(prefix)
    stop_xvfb()
    display = start_xvfb()
    env = wine_environment()
    try:
        hwine.prepare_prefix(env, boot_timeout=PREPARE_TIMEOUT)
    except hwine.PrefixError as error:
        fail(str(error))
    # The registry is written out when the server ends; then the pass's own server.
    stop_server(env, kill=False)
    start_server(env)
    print(f"Wine prefix ready: {prefix} ({hwine.WINDOWS_VERSION}), display {display}")
    return 0


def cleanup():
    prefix = wine_prefix()
    if prefix.exists():
        stop_server(wine_environment(), kill=True)
        shutil.rmtree(prefix, ignore_errors=True)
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
        status = call(wine() + ["reg", "import", windows_path(path)], COMMAND_TIMEOUT, env,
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
    command = [*wine(), program, *arguments]
    # Only for a Qt Test program (the test says so) that was given no log of its own.
    if os.environ.get("SORUVEKA_WINE_QTEST_LOG") == "1" and "-o" not in arguments:
        handle, log = tempfile.mkstemp(prefix="qtest-", suffix=".txt")
        os.close(handle)
        command += ["-o", f"{windows_path(log)},txt"]
    # The program's own output goes to a file as well, not to CTest's pipe, which any
    # process Wine starts on the program's behalf would hold open.
    with tempfile.TemporaryFile() as output:
        try:
            status = call(command, timeout, env, stdin=subprocess.DEVNULL, stdout=output, stderr=output)
        except CallTimeout:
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
