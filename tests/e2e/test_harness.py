"""The harness's own promises: bounded calls, waits that name what they saw, groups that
die whole, leftovers caught, and an X server that comes up under the lock."""

import os

import pytest

import harness


def test_wait_until_returns_the_value_and_names_the_step_on_failure():
    values = iter([0, None, "found"])
    assert harness.wait_until(lambda: next(values), 5, "a value") == "found"
    harness.step("looking for a thing")
    def absent():
        raise LookupError("only 42 things")
    with pytest.raises(harness.WaitTimeout) as failure:
        harness.wait_until(absent, 0.3, "the thing")
    message = str(failure.value)
    assert "looking for a thing" in message and "the thing" in message and "42" in message


def test_wait_until_gives_up_at_once_on_giveup():
    calls = []

    def ended():
        calls.append(1)
        raise harness.GiveUp("the program ended")
    with pytest.raises(harness.GiveUp):
        harness.wait_until(ended, 60, "never")
    assert len(calls) == 1


def test_a_call_that_hangs_is_ended_with_its_children(session):
    marker = session.work / "child-started"
    with pytest.raises(harness.CallTimeout) as failure:
        session.run(["bash", "-c", "sleep 300 & touch %s; wait" % marker], 1)
    assert "still running" in str(failure.value)
    harness.wait_until(lambda: not harness.leftovers(str(session.work) + "/"), 10, "the call's children gone")


def test_a_program_is_killed_as_a_group(session):
    program = session.start(["bash", "-c", "sleep 300 & sleep 300 & wait"], log="group")
    harness.wait_until(lambda: len(harness.leftovers(str(session.work) + "/")) >= 3, 10, "the group's three processes")
    program.kill()
    harness.wait_until(lambda: not harness.leftovers(str(session.work) + "/"), 10, "the whole group gone")


def test_a_process_that_escapes_fails_the_session():
    with pytest.raises(harness.LeftoverProcesses) as failure:
        with harness.Session() as s:
            # setsid: a session of its own that the clean-up does not know; the file
            # shows that it got there.
            escaped = s.work / "escaped"
            s.start(["setsid", "-f", "bash", "-c", "touch %s; exec sleep 300" % escaped], log="escape")
            harness.wait_until(escaped.exists, 10, "the escaped process")
    assert "sleep 300" in str(failure.value)


def test_x_server_starts_reaches_clients_and_stops(session):
    harness.need_tools("Xvfb", "xdotool")
    x = session.x_server()
    assert x.display.startswith(":")
    width, height = x.xdotool("getdisplaygeometry").stdout.split()
    assert (int(width), int(height)) == (1280, 1024)
    assert x.windows("no such window") == []
    socket = "/tmp/.X11-unix/X" + x.display[1:]
    assert os.path.exists(socket)
    x.stop()
    assert not os.path.exists(socket)
