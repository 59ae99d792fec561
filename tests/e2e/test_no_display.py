"""Without a graphical display the program says so, in Japanese and in English, and ends
with status 1: no abort, no core file, nothing written to the standard output and nothing
left behind (no lock, no profile, no file beside the executable). This holds whether no
display is named, the named one is not there, or the platform plugin cannot start at all.
--help and --version answer with status 0, without a display and with one; an unknown
option prints the usage to the standard error and ends with status 1."""

import os
import re
import resource

import pytest

import harness

NO_DISPLAY_CASES = {
    "none named": {},
    "a display that is not there": {"DISPLAY": ":32766"},
    "xcb named, no display": {"QT_QPA_PLATFORM": "xcb"},
    "wayland, no compositor": {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-none"},
    "no such platform": {"QT_QPA_PLATFORM": "no-such-platform"},
}


def _allow_core_files():
    resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))


def run_bare(session, app, extra, *args):
    """The copy in an environment that names no display unless ``extra`` gives one."""
    env = {"PATH": "/usr/bin:/bin", "HOME": str(session.home), "XDG_RUNTIME_DIR": str(session.work / "runtime"),
           "LANG": "C.UTF-8"}
    for name in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
        if name in os.environ:
            env[name] = os.environ[name]
    env.update(extra)
    result = harness.run([app] + list(args), 60, cwd=app.parent, env=env, preexec_fn=_allow_core_files)
    return result.returncode, result.stdout, result.stderr


def nothing_left(session, app, case):
    assert sorted(p.name for p in app.parent.iterdir()) == ["soruveka"], "%s: left beside the executable" % case
    assert list((session.work / "runtime").iterdir()) == [], "%s: left in the runtime folder" % case
    assert not (session.home / ".local" / "share" / "soruveka").exists(), "%s: made a profile folder" % case


@pytest.mark.parametrize("case", sorted(NO_DISPLAY_CASES))
def test_without_a_display_the_program_says_so(session, case):
    app = session.copy_program(harness.need_exe())
    status, out, err = run_bare(session, app, NO_DISPLAY_CASES[case])
    assert status != -6, "%s: the program aborted: %s" % (case, err)
    assert status == 1, "%s: status %d: %s" % (case, status, err)
    assert "グラフィカルなディスプレイ" in err, "%s: no Japanese message: %s" % (case, err)
    assert "needs a graphical display" in err, "%s: no English message: %s" % (case, err)
    assert "reinstall" not in err.lower(), "%s: Qt's advice to reinstall is shown" % case
    assert out == ""
    nothing_left(session, app, case)


def check_answers(session, app, extra, where):
    for option in ("--help", "-h"):
        status, out, err = run_bare(session, app, extra, option)
        assert status == 0, "%s (%s): status %d" % (option, where, status)
        assert re.search(r"^Usage: soruveka \[options\]", out, re.M), "%s (%s): no usage: %s" % (option, where, out)
        assert err == "", "%s (%s): wrote to the standard error: %s" % (option, where, err)
    for option in ("--version", "-v"):
        status, out, err = run_bare(session, app, extra, option)
        assert status == 0, "%s (%s): status %d" % (option, where, status)
        assert re.fullmatch(r"soruveka [0-9]+\.[0-9]+\.[0-9]+\n", out), "%s (%s): %r" % (option, where, out)
    status, out, err = run_bare(session, app, extra, "--no-such-option")
    assert status == 1, "unknown option (%s): status %d" % (where, status)
    assert out == ""
    assert "Unknown option 'no-such-option'" in err
    assert re.search(r"^Usage: soruveka \[options\]", err, re.M)
    nothing_left(session, app, where)


def test_command_line_answers_without_a_display(session):
    check_answers(session, session.copy_program(harness.need_exe()), {}, "no display")


def test_command_line_answers_with_a_display(desktop):
    check_answers(desktop, desktop.copy_program(harness.need_exe()), {"DISPLAY": desktop.x.display}, "a display")
