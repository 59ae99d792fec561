"""One test's world: a work folder, the programs it started, and the check that nothing
outlives it.

    with Session() as s:                 (the ``session`` fixture gives one per test)
        s.work                           a fresh folder (pathlib.Path), removed at the end
        s.home                           s.work/"home", the program's HOME
        s.env                            the environment programs start in (a dict):
                                         private HOME and XDG_RUNTIME_DIR, LC_ALL=C.UTF-8,
                                         QT_QPA_PLATFORM=xcb, no session bus (NO_BUS)
        s.x_server() -> XServer          an X server of the session's own; sets DISPLAY
        s.session_bus() -> SessionBus    sets DBUS_SESSION_BUS_ADDRESS
        s.accessibility_bus() -> AccessibilityBus   sets what a Qt program needs to join it
        s.copy_program(exe, folder="app") -> Path   the executable alone in an empty folder
        s.start(cmd, log="program", env=None, cwd=None) -> Program
        s.run(cmd, timeout, **kw)        bounded, in s.env
        s.enter(context)                 any other context manager, undone at the end

At the end, in reverse order, every program is killed with its group, the buses and the
X server end; then, as the final assertion, any process whose command line or
environment still names the work folder is named, killed, and fails the test.
"""

import contextlib
import os
import pathlib
import shutil
import tempfile

from . import bus as _bus
from .proc import Program, leftovers, run
from .wait import pause
from .xserver import XServer

__all__ = ["Session", "LeftoverProcesses", "clean_env"]

# Variables of the caller's desktop that would reach into it or change the program's
# looks; the session's programs never see them.
_DESKTOP_VARIABLES = ("QT_QPA_PLATFORMTHEME", "SESSION_MANAGER", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                      "XDG_DATA_HOME", "XDG_SESSION_TYPE", "WAYLAND_DISPLAY", "DISPLAY", "AT_SPI_BUS_ADDRESS",
                      "XAUTHORITY", "QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON")


class LeftoverProcesses(AssertionError):
    """Processes a session started that outlived its clean-up."""


def clean_env(work):
    env = {k: v for k, v in os.environ.items() if k not in _DESKTOP_VARIABLES}
    env.update(HOME=str(work / "home"), XDG_RUNTIME_DIR=str(work / "runtime"), LC_ALL="C.UTF-8",
               QT_QPA_PLATFORM="xcb", DBUS_SESSION_BUS_ADDRESS=_bus.NO_BUS(work / "runtime"))
    return env


class Session:
    def __init__(self, prefix="soruveka-e2e-"):
        self.prefix = prefix
        self.work = None
        self.env = None
        self.x = None
        self._stack = None

    def __enter__(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix=self.prefix))
        (self.work / "runtime").mkdir(mode=0o700)
        (self.work / "home").mkdir()
        self.env = clean_env(self.work)
        self._stack = contextlib.ExitStack()
        return self

    def __exit__(self, *exc):
        try:
            self._stack.close()
        finally:
            stray = self._end_leftovers()
            shutil.rmtree(self.work, ignore_errors=True)
        if stray and exc[0] is None:
            raise LeftoverProcesses("outlived the clean-up: " + "; ".join("pid %d: %s" % p for p in stray))
        return False

    def _end_leftovers(self, grace=5.0):
        """What the clean-up killed is given ``grace`` seconds to be gone; the rest is killed."""
        marker = str(self.work) + "/"
        waited = 0.0
        stray = leftovers(marker)
        while stray and waited < grace:
            pause(0.1)
            waited += 0.1
            stray = leftovers(marker)
        for pid, _ in stray:
            try:
                os.kill(pid, 9)
            except OSError:
                pass
        return stray

    @property
    def home(self):
        return self.work / "home"

    def enter(self, context):
        return self._stack.enter_context(context)

    def x_server(self, **kw):
        self.x = self.enter(XServer(self.work, env=self.env, **kw))
        self.env["DISPLAY"] = self.x.display
        return self.x

    def session_bus(self):
        b = self.enter(_bus.SessionBus(self.work, self.env))
        self.env = b.env(self.env)
        return b

    def accessibility_bus(self):
        a = self.enter(_bus.AccessibilityBus(self.work, self.env))
        self.env = a.env(self.env)
        return a

    def copy_program(self, exe, folder="app", name="soruveka"):
        target = self.work / folder
        target.mkdir(parents=True, exist_ok=True)
        path = target / name
        shutil.copy2(exe, path)
        return path

    def start(self, cmd, log="program", env=None, cwd=None, **popen_kw):
        """``cmd`` in the background in a group of its own, killed at the end; its output
        in ``work/<log>.log``."""
        program = Program(cmd, self.work / (log + ".log"), env=self.env if env is None else env,
                          cwd=str(cwd or self.work), **popen_kw)
        self._stack.callback(program.kill)
        return program

    def run(self, cmd, timeout, env=None, cwd=None, **kw):
        return run(cmd, timeout, env=self.env if env is None else env, cwd=str(cwd or self.work), **kw)
