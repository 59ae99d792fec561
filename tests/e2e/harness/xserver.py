"""An X server of a test's own, and what a user does on it.

    with XServer(work_dir, env=None, start_timeout=20) as x:
        x.display                      ":N"
        x.env(base)                    ``base`` (a dict; the ``env`` given, else ours) with
                                       DISPLAY set; the server and its clients run in it

Xvfb picks a free display itself (``-displayfd``) and reports it once it accepts clients;
it never resets (a server that resets when its last client leaves is briefly unready for
the next one). X servers on this machine start and stop one at a time, under the lock
``/tmp/.soruveka-xvfb.lock`` (``fcntl.flock``): a server that tries a display number while
another starts or stops on it can take that server's socket away. The benchmarks and the
shell steps of the package round trip take the same lock through this class.

A server that outlives the Python process that starts it (CTest's Windows pass starts its
server in one test and ends it in another), with the same lock and a bound on its life:

    start_detached(screen, lifetime, lock_timeout, start_timeout) -> (display, pid)
                                   ``timeout LIFETIME Xvfb`` in a session of its own, with
                                   no descriptor of ours but the display pipe (so that
                                   CTest does not wait for it); ``XServerError`` when it
                                   reports no display
    stop_detached(pid, lock_timeout)   SIGTERM to its group, under the lock

Driving it as a user does, every call bounded (``CALL_S``), windows named by title:

    x.windows(title, visible=True, pid=None)   ids of the windows titled exactly ``title``
    x.wait_window(title, program=None, timeout=TIMEOUT_S)   the first shown one; fails when
                                               ``program`` ends first
    x.wait_gone(title, timeout)                no shown window so titled any more
    x.window_pid(wid), x.window_name(wid), x.geometry(wid) -> (x, y, width, height)
    x.focus(wid)                               input focus (there is no window manager)
    x.key(*keys)                               xdotool key names: "Return", "alt+f", "shift+Tab"
    x.type(text)                               types ``text`` into the focused window
    x.click(px, py, button=1)                  pointer to a point of the screen, click
    x.close(wid)                               WM_DELETE_WINDOW, as a window's close box sends it
    x.choose_menu(wid, menu_key, item_key)     Alt+menu_key, waits for the menu, item_key
    x.clipboard()                              the clipboard's text, or None
    x.xdotool(*args, check=True)               any other xdotool call, bounded
"""

import errno
import fcntl
import os
import select
import signal
import subprocess
import sys
import time

from .proc import Program, run
from .wait import GiveUp, current_step, wait_until

__all__ = ["XServer", "XServerError", "start_detached", "stop_detached", "LOCK_PATH", "CALL_S", "TIMEOUT_S", "xlock"]

LOCK_PATH = "/tmp/.soruveka-xvfb.lock"
# The bound of one call of an X client: such a call answers in milliseconds unless the
# server or the other client hangs.
CALL_S = 10
# The deadline of one wait for the program (a window, a menu), in seconds.
TIMEOUT_S = 30


class XServerError(AssertionError):
    """The X server did not come up, or cannot be reached."""


class xlock:
    """The X server start lock, held within ``timeout`` seconds or ``XServerError``."""

    def __init__(self, timeout):
        self.timeout = timeout
        self.fd = None

    def __enter__(self):
        self.fd = os.open(LOCK_PATH, os.O_RDONLY | os.O_CREAT, 0o666)
        deadline = time.monotonic() + self.timeout
        while True:
            try:
                fcntl.flock(self.fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
                return self
            except OSError as error:
                if error.errno not in (errno.EAGAIN, errno.EACCES):
                    raise
            if time.monotonic() >= deadline:
                os.close(self.fd)
                raise XServerError("cannot take %s within %gs: another X server is starting or stopping"
                                   % (LOCK_PATH, self.timeout))
            time.sleep(0.05)

    def __exit__(self, *exc):
        os.close(self.fd)  # closing the descriptor releases the lock


# Xvfb's arguments besides the screen: a display it picks itself, reported on a pipe; no
# TCP; no reset when its last client leaves.
def _xvfb_command(fd, screen):
    return ["Xvfb", "-displayfd", str(fd), "-noreset", "-screen", "0", screen, "-nolisten", "tcp"]


def _read_display(fd, timeout, alive):
    """The display number Xvfb writes to ``fd``, or None when it writes none within
    ``timeout`` seconds or ends (``alive()`` false) first."""
    deadline = time.monotonic() + timeout
    data = b""
    while b"\n" not in data:
        left = deadline - time.monotonic()
        if left <= 0 or not alive() and not select.select([fd], [], [], 0)[0]:
            return None
        ready, _, _ = select.select([fd], [], [], min(left, 0.2))
        if ready:
            chunk = os.read(fd, 64)
            if not chunk:
                return None
            data += chunk
    return data.split(b"\n")[0].decode().strip() or None


def start_detached(screen, lifetime, lock_timeout, start_timeout):
    """Starts an Xvfb that ends after ``lifetime`` seconds at the latest (``timeout``), so
    that a caller cut short leaves no server behind for long; returns (":N", the pid of its
    group's leader)."""
    with xlock(lock_timeout):
        read_end, write_end = os.pipe()
        try:
            server = subprocess.Popen(["timeout", str(int(lifetime))] + _xvfb_command(write_end, screen),
                                      pass_fds=(write_end,), start_new_session=True, stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        finally:
            os.close(write_end)
        try:
            number = _read_display(read_end, start_timeout, lambda: server.poll() is None)
        finally:
            os.close(read_end)
        if number is None:
            try:
                os.killpg(server.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            server.wait(10)
            raise XServerError("Xvfb reported no display within %gs" % start_timeout)
    # Not waited for: the server is to outlive this process (init collects it).
    return ":" + number, server.pid


def stop_detached(pid, lock_timeout):
    """Ends a server of ``start_detached`` (its group: ``timeout`` and Xvfb)."""
    with xlock(lock_timeout):
        try:
            os.killpg(int(pid), signal.SIGTERM)
        except ProcessLookupError:
            pass


class XServer:
    def __init__(self, work_dir, env=None, start_timeout=20, screen="1280x1024x24"):
        self.work_dir = str(work_dir)
        self.base_env = dict(os.environ if env is None else env)
        self.start_timeout = start_timeout
        self.screen = screen
        self.display = None
        self.program = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    # -- start and stop ------------------------------------------------------------
    def start(self):
        log = os.path.join(self.work_dir, "xvfb.log")
        with xlock(self.start_timeout):
            read_end, write_end = os.pipe()
            try:
                self.program = Program(_xvfb_command(write_end, self.screen), log, env=self.base_env,
                                       pass_fds=(write_end,))
            finally:
                os.close(write_end)
            try:
                number = _read_display(read_end, self.start_timeout, self.program.alive)
            finally:
                os.close(read_end)
            if number is None:
                output = self.program.output()
                self.program.kill()
                self.program = None
                raise XServerError("Xvfb reported no display within %gs: %s" % (self.start_timeout, output))
            self.display = ":" + number
            probe = run(["xdotool", "getdisplaygeometry"], CALL_S, env=self.env())
            if probe.returncode != 0:
                self.program.kill()
                self.program = None
                raise XServerError("Xvfb reported display %s, which no client reaches: %s"
                                   % (self.display, probe.stderr))
        return self

    def stop(self):
        """Ends the server under the start lock (killing it when it lingers)."""
        if self.program is None:
            return
        try:
            with xlock(30):
                self._end()
        except XServerError:
            self._end()

    def _end(self):
        self.program.signal(15)
        try:
            self.program.wait(10, "the X server to end")
        except AssertionError:
            pass
        self.program.kill()
        self.program = None

    def env(self, base=None):
        env = dict(self.base_env if base is None else base)
        env["DISPLAY"] = self.display
        return env

    # -- clients ---------------------------------------------------------------------
    def xdotool(self, *args, check=True, timeout=CALL_S):
        return run(["xdotool"] + [str(a) for a in args], timeout, check=check, env=self.env())

    def windows(self, title, visible=True, pid=None):
        """Ids of the windows whose title is exactly ``title`` (of ``pid`` when given)."""
        args = ["search"]
        if visible:
            args.append("--onlyvisible")
        if pid is not None:
            args += ["--pid", pid]
        if title is not None:
            args += ["--name", "^%s$" % _regex_escape(title)]
        out = self.xdotool(*args, check=False).stdout
        return [int(w) for w in out.split()]

    def wait_window(self, title, program=None, timeout=TIMEOUT_S):
        """The id of the first shown window titled ``title``."""
        def shown():
            found = self.windows(title)
            if found:
                return found[0]
            if program is not None and not program.alive():
                raise GiveUp("(%s) the program ended (status %s) while waiting for \"%s\": %s"
                             % (current_step(), program.poll(), title, program.output()[-2000:]))
            return None
        return wait_until(shown, timeout, "a window \"%s\"" % title)

    def wait_gone(self, title, timeout=TIMEOUT_S):
        wait_until(lambda: not self.windows(title), timeout, "no window \"%s\" any more" % title)

    def window_pid(self, wid):
        return int(self.xdotool("getwindowpid", wid).stdout.strip())

    def window_name(self, wid):
        return self.xdotool("getwindowname", wid).stdout.rstrip("\n")

    def geometry(self, wid):
        out = self.xdotool("getwindowgeometry", "--shell", wid).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def focus(self, wid):
        if self.xdotool("windowfocus", "--sync", wid, check=False, timeout=CALL_S).returncode != 0:
            self.xdotool("windowfocus", wid)

    def key(self, *keys):
        self.xdotool("key", "--delay", "30", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "20", "--", text)

    def click(self, px, py, button=1):
        # No --sync: it waits for a motion that never comes when the pointer is there already.
        self.xdotool("mousemove", int(px), int(py), "click", button)

    def close(self, wid):
        """WM_DELETE_WINDOW to ``wid``, as its close box sends it (bare Xvfb has no window
        manager to send it); in a child process, so that the call is bounded."""
        run([sys.executable, "-m", "harness.xclose", str(wid)], CALL_S, check=True, env=self._module_env())

    def choose_menu(self, wid, menu_key, item_key, timeout=TIMEOUT_S):
        """Opens a menu of ``wid`` by its access key and chooses an item by its key, as a
        user does with the keyboard; the item key waits until the menu is shown."""
        pid = self.window_pid(wid)
        self.focus(wid)
        before = set(self.windows(None, pid=pid))
        self.key("alt+" + menu_key)
        wait_until(lambda: set(self.windows(None, pid=pid)) - before, timeout, "the menu of Alt+%s" % menu_key)
        self.key(item_key)

    def clipboard(self, timeout=3):
        """The clipboard's text, or None when it has none or its owner does not answer."""
        try:
            result = run(["xclip", "-selection", "clipboard", "-o"], timeout, env=self.env())
        except AssertionError:
            return None
        return result.stdout if result.returncode == 0 else None

    def _module_env(self):
        env = self.env()
        here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        env["PYTHONPATH"] = here + (os.pathsep + env["PYTHONPATH"] if env.get("PYTHONPATH") else "")
        env["PYTHONDONTWRITEBYTECODE"] = "1"
        return env


def _regex_escape(text):
    out = []
    for ch in text:
        out.append("\\" + ch if ch in ".^$*+?()[]{}|\\" else ch)
    return "".join(out)
