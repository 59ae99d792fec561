#!/usr/bin/python3
"""Runs a Windows benchmark of a cross build under Wine, on the end-to-end tests' X
server and in a Wine prefix of its own (tests/e2e/harness: Xvfb under the X server start
lock, ``harness.wine.WinePrefix``), and ends both afterwards:

    bench/run_under_wine.py [--timeout SECONDS] PROGRAM.exe [ARGS...]

The program runs from a copy of the build's release folder (release/stage/..., what the
portable zip holds: Qt's DLLs, the plugins, qt.conf), so it loads what the program does.

Wine's server process (wineserver) does work on the program's behalf that the program's
own CPU time leaves out: every window message, timer and wait goes through it. So for
each line of the program's output that reports a run ("  run N: ..."), a line follows
with the CPU time, as Linux counts it from /proc/<pid>/stat, that the stretch since the
program's previous line of output took (the run, and before a second or later run the
benchmark's pause): of the program's process, of wineserver and of Wine's other processes
of the prefix (explorer.exe, services.exe ...), and the share of the run's wall time that
the program and wineserver take together. Their medians follow the program's; the whole
invocation's totals (a process that ended counts up to its last sample) and the host's
load average (Windows keeps none) come at the end.

Its status is the program's; a program still running after SECONDS (default 3600) is
killed with what it started (status 124).
"""

import os
import pathlib
import queue
import re
import shutil
import statistics
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
sys.dont_write_bytecode = True

import harness  # noqa: E402
from harness import wine as hwine  # noqa: E402

TIMED_OUT = 124
NOT_FOUND = 2
DEFAULT_TIMEOUT_S = 3600.0
# The release folder's place in a Windows build folder (cmake/WindowsRelease.cmake).
STAGE_GLOB = "release/stage/*/soruveka.exe"
RUN_LINE = re.compile(r"^\s+run (\d+):.* wall ([0-9.]+) s")
MEDIAN_LINE = re.compile(r"^\s+median of \d+:")
MODE_LINE = re.compile(r"^mode: ")
TICKS_PER_S = os.sysconf("SC_CLK_TCK")


def load_average():
    with open("/proc/loadavg") as f:
        return f.read().strip()


def release_folder(program):
    """The release folder of the build that ``program`` lies in."""
    for folder in program.resolve().parents:
        if (folder / "CMakeCache.txt").is_file():
            found = sorted(folder.glob(STAGE_GLOB))
            if not found:
                raise SystemExit("run_under_wine: no %s in %s (scripts/build-windows.sh makes it)"
                                 % (STAGE_GLOB, folder))
            return found[0].parent
    raise SystemExit("run_under_wine: %s lies in no build folder (no CMakeCache.txt above it)" % program)


def prefix_processes(prefix, program_name):
    """{pid: (kind, CPU seconds)} of the processes running in the Wine prefix ``prefix``;
    kind is "wineserver", "program" (the one whose command line names ``program_name``,
    lower case, as bytes) or "other"."""
    marker = b"WINEPREFIX=" + os.fsencode(str(prefix)) + b"\0"
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        if marker not in harness.read_bytes("/proc/%s/environ" % entry):
            continue
        stat = harness.read_bytes("/proc/%s/stat" % entry)
        if not stat:
            continue
        # After the name in parentheses: state is field 3, utime and stime 14 and 15.
        fields = stat[stat.rindex(b")") + 2:].split()
        seconds = (int(fields[11]) + int(fields[12])) / TICKS_PER_S
        try:
            exe = os.path.basename(os.readlink("/proc/%s/exe" % entry))
        except OSError:
            exe = ""
        cmdline = harness.read_bytes("/proc/%s/cmdline" % entry)
        if exe.startswith("wineserver"):
            kind = "wineserver"
        elif program_name in cmdline.lower():
            kind = "program"
        else:
            kind = "other"
        found[int(entry)] = (kind, seconds)
    return found


def used(before, after):
    """CPU seconds of each kind between two samples; a process that came up in between
    counts from nothing, one that ended in between is lost."""
    total = {"wineserver": 0.0, "program": 0.0, "other": 0.0}
    for pid, (kind, seconds) in after.items():
        total[kind] += seconds - before.get(pid, (kind, 0.0))[1]
    return total


def seen(latest, sample):
    """``latest`` with the figures of ``sample`` taken in: each process as last seen,
    so that one that has ended still counts up to then."""
    merged = dict(latest)
    merged.update(sample)
    return merged


def describe(figures):
    return ("the program %.2f s, wineserver %.2f s, Wine's other processes %.2f s"
            % (figures["program"], figures["wineserver"], figures["other"]))


def lines_of(stream, into):
    for line in iter(stream.readline, ""):
        into.put(line)
    into.put(None)


def follow(program, output, prefix, program_name, limit):
    """Prints the program's output (the text stream ``output``) as it comes, with the Wine
    side's CPU time after each run line and after the medians; returns the program's
    status."""
    deadline = time.monotonic() + limit
    lines = queue.Queue()
    threading.Thread(target=lines_of, args=(output, lines), daemon=True).start()
    first = prefix_processes(prefix, program_name)
    mark = first
    latest = first
    per_run = []
    while True:
        try:
            line = lines.get(timeout=max(0.0, deadline - time.monotonic()))
        except queue.Empty:
            raise harness.WaitTimeout("the benchmark to end within %g s" % limit) from None
        if line is None:
            break
        now = prefix_processes(prefix, program_name)
        latest = seen(latest, now)
        sys.stdout.write(line)
        run = RUN_LINE.match(line)
        if MODE_LINE.match(line):
            per_run = []
        elif run:
            figures = used(mark, now)
            figures["share"] = (figures["program"] + figures["wineserver"]) / float(run.group(2))
            per_run.append(figures)
            print("    under Wine, as Linux counts it: %s; program and wineserver %.2f s, %.2f %% of wall"
                  % (describe(figures), figures["program"] + figures["wineserver"], 100.0 * figures["share"]))
        elif MEDIAN_LINE.match(line) and per_run:
            medians = {k: statistics.median(f[k] for f in per_run) for k in per_run[0]}
            both = statistics.median(f["program"] + f["wineserver"] for f in per_run)
            print("  under Wine, median of %d: %s; program and wineserver %.2f s, %.2f %% of wall"
                  % (len(per_run), describe(medians), both, 100.0 * medians["share"]))
        sys.stdout.flush()
        mark = now
    status = program.wait(max(1.0, deadline - time.monotonic()), "the benchmark to end")
    print("under Wine, the whole invocation, as Linux counts it: %s" % describe(used(first, latest)))
    return status


def main(argv):
    args = argv[1:]
    limit = DEFAULT_TIMEOUT_S
    if len(args) >= 2 and args[0] == "--timeout":
        limit = float(args[1])
        args = args[2:]
    if not args:
        print(__doc__.strip(), file=sys.stderr)
        return NOT_FOUND
    exe = pathlib.Path(args[0])
    if not exe.is_file():
        print("run_under_wine: no program %s" % exe, file=sys.stderr)
        return NOT_FOUND
    if hwine.wine_command() is None:
        print("run_under_wine: neither wine64 nor wine is on PATH (Debian: wine64)", file=sys.stderr)
        return NOT_FOUND
    stage = release_folder(exe)
    with harness.Session(prefix="soruveka-bench-wine-") as session:
        x = session.x_server()
        prefix = session.enter(hwine.WinePrefix(session))
        app = session.work / "app"
        shutil.copytree(stage, app)
        (app / "soruveka.exe").unlink()
        shutil.copy2(exe, app / exe.name)
        version = prefix.run(["--version"], 60).stdout.strip()
        print("X server %s; %s, prefix %s; the release's DLLs from %s" % (x.display, version, prefix.prefix, stage))
        print("host load average before: %s" % load_average(), flush=True)
        # The program's standard output comes through a pipe of ours, line by line.
        read_end, write_end = os.pipe()
        try:
            program = harness.Program(prefix.wine + [str(app / exe.name)] + args[1:], None, env=prefix.env,
                                      cwd=str(app), stdout=write_end)
        finally:
            os.close(write_end)
        session.enter(program)
        with os.fdopen(read_end, encoding="utf-8", errors="replace") as output:
            try:
                status = follow(program, output, prefix.prefix, exe.name.lower().encode(), limit)
            except harness.WaitTimeout as error:
                print("run_under_wine: %s" % error, file=sys.stderr)
                return TIMED_OUT
        print("host load average after: %s" % load_average(), flush=True)
        return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
