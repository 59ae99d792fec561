"""Simultaneous starts and a stale lock, on the real executable and a real X server:
twenty copies started at the same moment leave exactly one running, the other nineteen
end with status 0 and no copy writes a file into the program's folder; after kill -9 of
the running copy the next start runs; twenty copies raced against a stale lock (the last
survivor killed with -9) leave exactly one running, four rounds over; closing the maxim
box and then the main window ends the survivor with status 0."""

import fcntl
import os

import harness

COPIES = 20
STALE_ROUNDS = 4


def race(s, x, app, round_number):
    """Starts COPIES copies at one moment: each says it is there, then waits on a shared
    lock of the barrier file, which is let go once every copy is there. Returns the one
    left running."""
    barrier = s.work / "barrier"
    ready = s.work / ("ready%d" % round_number)
    ready.mkdir()
    barrier.touch()
    fd = os.open(barrier, os.O_RDONLY)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX)
        copies = [s.start(["bash", "-c", 'touch "$1" && flock -w 60 -s "$2" true && exec "$3"', "copy",
                           ready / str(k), barrier, app], log="copies")
                  for k in range(COPIES)]
        harness.wait_until(lambda: len(os.listdir(ready)) == COPIES, 60, "all copies at the barrier")
    finally:
        os.close(fd)  # lifts the barrier

    def one_left():
        running = [c for c in copies if c.alive()]
        return running[0] if len(running) == 1 else (None if running else "none")
    winner = harness.wait_until(one_left, 60, "exactly one of %d copies left running" % COPIES)
    assert winner != "none", "none of %d copies started at once is running" % COPIES
    statuses = [c.wait(5) for c in copies if c is not winner]
    assert statuses == [0] * (COPIES - 1), "copies that found the program running ended with %s" % statuses
    harness.wait_until(lambda: x.windows(None, pid=winner.pid) or not winner.alive(), harness.TIMEOUT_S,
                       "a window of the copy left running")
    assert winner.alive(), "the copy left running ended: %s" % winner.output()
    return winner


def only_the_program(app):
    assert sorted(p.name for p in app.parent.iterdir()) == ["soruveka"], "a copy wrote into the program's folder"


def test_racing_starts_leave_one_copy(desktop):
    harness.need_tools("flock")
    s, x = desktop, desktop.x
    app = harness.portable_copy(s)

    harness.step("round 1: %d copies started at once" % COPIES)
    winner = race(s, x, app, 1)
    only_the_program(app)

    harness.step("a start after kill -9 of the running copy")
    winner.kill()
    single = s.start([app], log="single")
    harness.wait_until(lambda: x.windows(None, pid=single.pid), harness.TIMEOUT_S,
                       "a window of the copy started after kill -9")

    for round_number in range(2, STALE_ROUNDS + 2):
        harness.step("round %d: %d copies started at once against a stale lock" % (round_number, COPIES))
        single.kill()
        single = race(s, x, app, round_number)
        only_the_program(app)

    harness.step("closing the survivor: its maxim box, then its main window")
    survivor = harness.Copy(s, single)
    survivor.close_maxim()
    survivor.close_main()
