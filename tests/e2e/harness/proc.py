"""Outside programs, every call bounded.

    run(cmd, timeout, **kw) -> subprocess.CompletedProcess (text; stdout and stderr captured)

Runs ``cmd`` in a session of its own and kills that whole group when it outlives
``timeout`` seconds, raising ``CallTimeout`` (an ``AssertionError``) that names the step.
``check=True`` raises ``CallFailed`` on a non-zero status, with the output.

    call(cmd, timeout, env=None, **popen_kw) -> exit status

A bounded call whose output goes where the caller sends it (``stdout=``, ``stderr=``;
else ours), for a command that leaves a daemon behind on purpose (``wineserver -p``, the
Wine desktop's services): its group is killed only when it overruns (``CallTimeout``).

    Program(cmd, log, env=None, cwd=None, **popen_kw)

A program left running: started in a session and process group of its own (so what it
starts goes with it), its output appended to the file ``log`` (``None``: our own output), no descriptor of ours above
2 (``close_fds``). ``pid`` stays its own until it is waited for; ``kill()`` ends the group
with SIGKILL and collects it. Use it as a context manager, or let a ``Session`` own it.

    leftovers(marker) -> [(pid, command line)]

The processes other than this one whose command line or environment contains ``marker``
(the session's work folder, which everything a session starts has in its environment).
"""

import os
import signal
import subprocess

from .wait import current_step, wait_until

__all__ = ["CallTimeout", "CallFailed", "run", "call", "Program", "leftovers", "kill_group"]


class CallTimeout(AssertionError):
    """An outside call that did not end within its bound."""


class CallFailed(AssertionError):
    """An outside call with ``check=True`` that ended with a non-zero status."""


def kill_group(pgid):
    try:
        os.killpg(pgid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass


def run(cmd, timeout, check=False, input=None, env=None, cwd=None, binary=False, stdin=None, **popen_kw):
    """``cmd`` with a bound of ``timeout`` seconds; its group is killed when it overruns.
    Further keywords go to ``subprocess.Popen`` (``preexec_fn``, ``pass_fds``, ...)."""
    cmd = [str(c) for c in cmd]
    kw = dict(stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env, cwd=cwd, start_new_session=True, **popen_kw)
    if input is not None:
        kw["stdin"] = subprocess.PIPE
    elif stdin is not None:
        kw["stdin"] = stdin
    else:
        kw["stdin"] = subprocess.DEVNULL
    if not binary:
        kw.update(text=True, errors="replace")
    with subprocess.Popen(cmd, **kw) as child:
        try:
            # A daemon started outside the group that keeps the pipes open makes the
            # call time out too, as a call that hangs does.
            out, err = child.communicate(input, timeout=timeout)
        except subprocess.TimeoutExpired:
            kill_group(child.pid)
            try:
                out, err = child.communicate(timeout=5)
            except subprocess.TimeoutExpired:  # something outside the group holds the pipes
                out, err = "", ""
            raise CallTimeout("(%s) %s: still running after %gs; output %r %r"
                              % (current_step(), " ".join(cmd), timeout, out, err)) from None
        finally:
            # A daemon the call left in its group would hold our pipes.
            kill_group(child.pid)
    result = subprocess.CompletedProcess(cmd, child.returncode, out, err)
    if check and result.returncode != 0:
        raise CallFailed("(%s) %s: status %d\nstdout: %s\nstderr: %s"
                         % (current_step(), " ".join(cmd), result.returncode, out, err))
    return result


def call(cmd, timeout, env=None, cwd=None, stdin=subprocess.DEVNULL, **popen_kw):
    """``cmd`` with a bound of ``timeout`` seconds and its exit status; what it started in
    its group may stay after it ends (unlike ``run``)."""
    cmd = [str(c) for c in cmd]
    with subprocess.Popen(cmd, env=env, cwd=cwd, stdin=stdin, start_new_session=True, **popen_kw) as child:
        try:
            return child.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            kill_group(child.pid)
            try:
                child.wait(timeout=10)
            except subprocess.TimeoutExpired:  # in uninterruptible sleep
                pass
            raise CallTimeout("(%s) %s: still running after %gs" % (current_step(), " ".join(cmd), timeout)) from None


class Program:
    """A program running in the background in a process group of its own."""

    def __init__(self, cmd, log, env=None, cwd=None, **popen_kw):
        self.cmd = [str(c) for c in cmd]
        self.log = None if log is None else str(log)
        self.returncode = None
        if self.log is None:
            self._popen = subprocess.Popen(self.cmd, stdin=subprocess.DEVNULL, env=env, cwd=cwd,
                                           start_new_session=True, **popen_kw)
        else:
            with open(self.log, "ab") as out:
                self._popen = subprocess.Popen(self.cmd, stdin=subprocess.DEVNULL, stdout=out,
                                               stderr=subprocess.STDOUT, env=env, cwd=cwd, start_new_session=True,
                                               **popen_kw)
        self.pid = self._popen.pid

    def __repr__(self):
        return "<Program %d %s>" % (self.pid, os.path.basename(self.cmd[0]))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.kill()

    def alive(self):
        """Still running (a child that was not waited for keeps its pid)."""
        return self._popen.poll() is None

    def poll(self):
        self.returncode = self._popen.poll()
        return self.returncode

    def wait(self, timeout, what=None):
        """The exit status; fails when it still runs after ``timeout`` seconds."""
        wait_until(lambda: self._popen.poll() is not None, timeout,
                   what or "%s to end" % os.path.basename(self.cmd[0]))
        self.returncode = self._popen.returncode
        return self.returncode

    def signal(self, number):
        if self.alive():
            self._popen.send_signal(number)

    def kill(self):
        """SIGKILL to the whole group (also after the leader ended), then collects the leader."""
        kill_group(self._popen.pid)
        try:
            self._popen.wait(10)
        except subprocess.TimeoutExpired:  # in uninterruptible sleep; the leftover check names it
            pass
        self.returncode = self._popen.returncode

    def output(self):
        """What the program has written so far (standard output and error) to its log."""
        if self.log is None:
            return ""
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""


def read_bytes(path):
    """The bytes of the file ``path``, or b"" where it cannot be read (the /proc entry
    of a process that has ended meanwhile, another user's environment)."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return b""


def leftovers(marker):
    """Other processes whose command line or environment contains ``marker``."""
    marker = os.fsencode(marker)
    me = os.getpid()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == me:
            continue
        cmdline = read_bytes("/proc/%s/cmdline" % entry)
        if marker in cmdline or marker in read_bytes("/proc/%s/environ" % entry):
            found.append((int(entry), cmdline.replace(b"\0", b" ").decode(errors="replace").strip()))
    return found
