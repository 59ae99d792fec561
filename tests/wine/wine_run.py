#!/usr/bin/env python3
"""Runs the Windows test programs of a cross build under Wine: CTest's emulator.

    wine_run.py --prepare            make a fresh private Wine prefix (Windows 10)
    wine_run.py PROGRAM.exe [ARG...] run one program in it; its exit status is the program's
    wine_run.py --cleanup            stop the prefix's wine server and remove the prefix

The prefix, the folders the programs' DLLs come from and the deadlines are given through
the environment, which tests/CMakeLists.txt sets for every test:

    SORUVEKA_WINEPREFIX   the private prefix (inside the build folder; never ~/.wine)
    SORUVEKA_WINE_DLLS    folders holding the DLLs (Qt's bin, the MinGW runtime), ':'-separated
    SORUVEKA_WINE_TIMEOUT seconds a program may run (default 120) before it is ended
    SORUVEKA_WINE_QTEST_LOG  1 for a Qt Test program: its log is also written to a file

Wine is started without its .NET and HTML prompts (WINEDLLOVERRIDES), without debug
noise, and with its crash dialog off, so that nothing waits for a click. A Qt Test
program writes its log to a file (-o FILE,txt) that is printed afterwards: Wine does not
always hand a program's console output through. Every call to Wine has a deadline.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
from pathlib import Path

PREPARE_TIMEOUT = 300    # a first wineboot makes the whole prefix
COMMAND_TIMEOUT = 120    # winecfg, reg and the like
SERVER_TIMEOUT = 60      # the wine server writing the registry out and ending
DEFAULT_RUN_TIMEOUT = 120
WINDOWS_VERSION = "win10"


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


def wine_environment():
    env = dict(os.environ)
    env["WINEPREFIX"] = str(wine_prefix())
    env["WINEDEBUG"] = "-all"
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    env["WINEARCH"] = "win64"
    dlls = [d for d in os.environ.get("SORUVEKA_WINE_DLLS", "").split(":") if d]
    env["WINEPATH"] = ";".join(windows_path(d) for d in dlls)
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


def stop_server(env, kill):
    server = shutil.which("wineserver") or "/usr/lib/wine/wineserver64"
    try:
        run_bounded([server, "-k" if kill else "-w"], SERVER_TIMEOUT, env)
    except subprocess.TimeoutExpired:
        run_bounded([server, "-k"], SERVER_TIMEOUT, env)


def prepare():
    prefix = wine_prefix()
    env = wine_environment()
    if prefix.exists():
        stop_server(env, kill=True)
        shutil.rmtree(prefix)
    prefix.parent.mkdir(parents=True, exist_ok=True)
    steps = [
        (["wineboot", "-i"], PREPARE_TIMEOUT),
        (["winecfg", "-v", WINDOWS_VERSION], COMMAND_TIMEOUT),
        (["wine", "reg", "add", r"HKCU\Software\Wine\WineDbg", "/v", "ShowCrashDialog",
          "/t", "REG_DWORD", "/d", "0", "/f"], COMMAND_TIMEOUT),
    ]
    for command, timeout in steps:
        status = run_bounded(command, timeout, env, stdout=subprocess.DEVNULL)
        if status != 0:
            fail(f"{' '.join(command)} ended with status {status}")
    # The registry is written out when the server ends; the test programs start afresh.
    stop_server(env, kill=False)
    print(f"Wine prefix ready: {prefix} ({WINDOWS_VERSION})")
    return 0


def cleanup():
    prefix = wine_prefix()
    if prefix.exists():
        stop_server(wine_environment(), kill=True)
        shutil.rmtree(prefix, ignore_errors=True)
    return 0


def run_program(program, arguments):
    env = wine_environment()
    if not wine_prefix().is_dir():
        fail(f"no Wine prefix at {wine_prefix()} (the wine_prefix fixture makes it)")
    timeout = float(os.environ.get("SORUVEKA_WINE_TIMEOUT", DEFAULT_RUN_TIMEOUT))
    log = None
    command = ["wine", program, *arguments]
    # Only for a Qt Test program (the test says so) that was given no log of its own.
    if os.environ.get("SORUVEKA_WINE_QTEST_LOG") == "1" and "-o" not in arguments:
        handle, log = tempfile.mkstemp(prefix="qtest-", suffix=".txt")
        os.close(handle)
        command += ["-o", f"{windows_path(log)},txt", "-o", "-,txt"]
    try:
        status = run_bounded(command, timeout, env)
    except subprocess.TimeoutExpired:
        print(f"wine_run: {program} did not end within {timeout:.0f} s; ended", file=sys.stderr)
        status = 124
    if log:
        text = Path(log).read_text(encoding="utf-8", errors="replace")
        Path(log).unlink(missing_ok=True)
        # The console copy may have come through; the file is the one that always does.
        print("----- Qt Test log (file) -----")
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
