"""Fixtures of the end-to-end tests (the harness package lives beside this file).

    session      a harness.Session for one test: work folder, environment, clean-up and
                 the leftover check as its final assertion
    desktop      a session with an X server of its own (skips without Xvfb or xdotool)
    a11y_desktop a session for a whole file with an X server, a session bus, the
                 accessibility bus and ``reader`` on it
    app          the program on the a11y_desktop, copied alone into a folder, started and
                 past its maxim: a harness.Copy with its main window shown
    wine_desktop (session, prefix): a session with an X server and a harness.wine
                 WinePrefix of its own (skips without Wine, Xvfb, xdotool or xclip)
"""

import os
import sys

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.dont_write_bytecode = True

import harness  # noqa: E402


@pytest.fixture
def session():
    with harness.Session() as s:
        yield s


@pytest.fixture
def desktop(session):
    harness.need_tools("Xvfb", "xdotool")
    session.x_server()
    return session


@pytest.fixture(scope="module")
def a11y_desktop():
    """A session for a whole test file with an X server, a session bus and the
    accessibility bus, and ``reader``, a harness.atspi.Accessibility on that bus. Module
    scoped: libatspi joins one bus per process, and CTest runs each file in a process of
    its own."""
    harness.need_tools("Xvfb", "xdotool")
    harness.need_atspi()
    from harness import atspi
    with harness.Session() as s:
        s.x_server()
        s.session_bus()
        a11y = s.accessibility_bus()
        # Entered after the bus, so closed before the bus ends.
        s.reader = s.enter(atspi.Accessibility(a11y))
        yield s


@pytest.fixture
def app(a11y_desktop):
    return harness.Copy.open(a11y_desktop)


@pytest.fixture
def wine_desktop(session):
    harness.need_tools("Xvfb", "xdotool", "xclip")
    from harness import wine
    if wine.wine_command() is None:
        harness.skip("neither wine64 nor wine is on PATH (Debian: wine64)")
    session.x_server()
    prefix = session.enter(wine.WinePrefix(session))
    return session, prefix
