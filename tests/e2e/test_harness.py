"""The harness's own promises: bounded calls, waits that name what they saw, groups that
die whole, leftovers caught, and an X server that comes up under the lock."""

import os

import sys

import pytest

import harness

RUN_PY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run.py")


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


def test_a_call_whose_daemon_holds_its_output_is_ended_too(session):
    # The daemon leaves the call's group at once and keeps its output pipes open.
    with pytest.raises(harness.CallTimeout):
        session.run(["bash", "-c", "setsid sleep 300 & echo started"], 1)
    stray = harness.leftovers(str(session.work) + "/")
    assert [cmd for _, cmd in stray] == ["sleep 300"]
    for pid, _ in stray:
        os.kill(pid, 9)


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


@pytest.mark.parametrize("body, status", [
    ("", 1),  # no test: pytest's 5 must not pass
    ("import pytest\ndef test_a():\n    pytest.skip('a tool is missing')\n", 77),
    ("import pytest\ndef test_a():\n    pytest.skip('x')\ndef test_b():\n    pass\n", 0),
    ("def test_a():\n    assert False\n", 1),
])
def test_run_py_reports_to_ctest(session, body, status):
    # The test file outside this folder: only run.py's own mapping is tried.
    path = session.work / "test_sample.py"
    path.write_text(body)
    result = session.run([sys.executable, RUN_PY, path], 60)
    assert result.returncode == status, result.stdout + result.stderr


def test_a_wait_for_a_window_stops_when_the_program_ends(desktop):
    program = desktop.start(["bash", "-c", "echo about to end; exit 3"], log="short")
    with pytest.raises(harness.GiveUp) as failure:
        desktop.x.wait_window("a title nobody shows", program, timeout=60)
    message = str(failure.value)
    assert "status 3" in message and "about to end" in message


def test_an_x_server_waits_for_the_start_lock(session):
    harness.need_tools("Xvfb", "xdotool")
    # Another server starting or stopping holds the lock: ours does not start meanwhile.
    with harness.xlock(10):
        with pytest.raises(harness.XServerError) as failure:
            harness.XServer(session.work, env=session.env, start_timeout=0.5).start()
    assert harness.LOCK_PATH in str(failure.value)
    assert not [cmd for _, cmd in harness.leftovers(str(session.work) + "/") if cmd.startswith("Xvfb")]


def test_a_bounded_call_leaves_its_daemon_but_not_an_overrun(session):
    # What the call leaves in its group on purpose (a wine server, Wine's services) stays.
    daemon = session.work / "daemon-started"
    assert harness.call(["bash", "-c", "sleep 300 & touch %s" % daemon], 10, env=session.env) == 0
    assert daemon.exists()
    stray = [(pid, cmd) for pid, cmd in harness.leftovers(str(session.work) + "/") if cmd == "sleep 300"]
    assert len(stray) == 1
    os.kill(stray[0][0], 9)
    # A call that overruns is ended with what it started.
    with pytest.raises(harness.CallTimeout) as failure:
        harness.call(["bash", "-c", "sleep 300 & wait"], 1, env=session.env)
    assert "still running" in str(failure.value)
    harness.wait_until(lambda: not harness.leftovers(str(session.work) + "/"), 10, "the overrun call's children gone")


def test_a_detached_x_server_outlives_its_starter_and_its_bound(session):
    harness.need_tools("Xvfb", "xdotool", "timeout")
    # Started by a process that ends at once, as CTest's set-up test does.
    here = os.path.dirname(os.path.abspath(__file__))
    starter = ("import sys; sys.path.insert(0, %r); from harness import xserver; "
               "print(*xserver.start_detached('640x480x24', %%d, 10, 20))" % here)

    def start(lifetime):
        result = session.run([sys.executable, "-c", starter % lifetime], 60)
        assert result.returncode == 0, result.stderr
        display, pid = result.stdout.split()
        return display, int(pid), "/tmp/.X11-unix/X" + display[1:]

    display, pid, socket = start(600)
    env = dict(session.env, DISPLAY=display)
    assert harness.run(["xdotool", "getdisplaygeometry"], 10, env=env).stdout.split() == ["640", "480"]
    harness.xserver.stop_detached(pid, 10)
    # The server's process group is what must end: its display number, and so the
    # socket's name, may be taken at once by a server that another test starts.
    harness.wait_until(lambda: not _group_alive(pid), 10, "the stopped server's processes gone")
    # One whose owner never stops it ends at its bound.
    display, pid, socket = start(2)
    assert os.path.exists(socket)
    harness.wait_until(lambda: not _group_alive(pid), 30, "the server's end at its bound")


def _group_alive(pgid):
    """Whether a process of group ``pgid`` runs (a zombie does not count)."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[2]) == pgid and fields[0] != "Z":
            return True
    return False
