"""Closing the main window at five random moments of a real roulette run: the process
ends with status 0 every time. Runs 1, 3 and 5 are fully automatic, 2 and 4 manual with a
click of Stop at a random moment before the close. Controls are clicked where AT-SPI says
they are; the moments come from a seed that the test prints."""

import os
import random

import harness
from harness import TITLES
from harness.atspi import Role, State, centre, find, states

# A run: a chase of 2.79 s, then three sets of a 3 s flash and a 3 s pause.
RUN_S = 22


def test_closing_during_a_run_ends_with_status_0(a11y_desktop):
    s, x, reader = a11y_desktop, a11y_desktop.x, a11y_desktop.reader
    app = s.copy_program(harness.need_exe())
    seed = int(os.environ.get("SORUVEKA_TEST_SEED", random.SystemRandom().randrange(1 << 30)))
    print("seed %d (SORUVEKA_TEST_SEED repeats it)" % seed)
    chance = random.Random(seed)
    for run in range(1, 6):
        automatic = run % 2 == 1
        mode = "automatic" if automatic else "manual"
        harness.step("run %d: start and close the maxim box" % run)
        program = s.start([app], log="run%d" % run)
        x.close(x.wait_window(TITLES["maxim"], program))
        main = x.wait_window(TITLES["main"], program)
        frame = reader.frame(program, TITLES["main"])
        start = find(frame, Role.PUSH_BUTTON, "Start", timeout=harness.TIMEOUT_S)
        if automatic:
            harness.step("run %d: choose 全自動" % run)
            option = find(frame, Role.RADIO_BUTTON, "全自動")
            x.click(*centre(option))
            harness.wait_until(lambda: State.CHECKED in states(option), harness.TIMEOUT_S, "全自動 chosen")

        harness.step("run %d (%s): press Start" % (run, mode))
        x.click(*centre(start))
        harness.wait_until(lambda: State.ENABLED not in states(start), harness.TIMEOUT_S,
                           "Start disabled by the run it started")
        at = round(chance.uniform(0, RUN_S), 1)
        if not automatic:
            stop_at = round(chance.uniform(0, at), 1)
            harness.pause(stop_at)
            harness.step("run %d (%s): press Stop %.1f s after Start" % (run, mode, stop_at))
            x.click(*centre(find(frame, Role.PUSH_BUTTON, "Stop")))
            harness.pause(at - stop_at)
        else:
            harness.pause(at)

        harness.step("run %d (%s): close the main window %.1f s after Start" % (run, mode, at))
        assert program.alive(), "the program ended before it was closed: %s" % program.output()
        x.close(main)
        assert program.wait(harness.TIMEOUT_S, "the program to end after the close") == 0, program.output()
        print("run %d: %s, closed %.1f s after Start: status 0" % (run, mode, at))
