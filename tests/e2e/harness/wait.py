"""Waiting with a deadline, and the step a test is at.

    wait_until(predicate, timeout, what, interval=0.05) -> the predicate's first true value

Calls ``predicate()`` until it returns something true and returns that. After ``timeout``
seconds it raises ``WaitTimeout`` (an ``AssertionError``, so pytest reports a failure),
whose message names the current step, ``what`` was awaited, and what the predicate last
returned or raised. A predicate may raise while the thing it looks at is not there yet;
the exception is what it "saw" and the wait goes on, unless it is a ``GiveUp``, which
ends the wait at once.

    step(text)    names what the test does from now on; failures of waits name it.

Between tries the wait runs the idle hooks (``add_idle_hook``): the AT-SPI module uses one
to let its event listeners see the events that arrived meanwhile.
"""

import time

__all__ = ["WaitTimeout", "GiveUp", "wait_until", "step", "current_step", "add_idle_hook", "remove_idle_hook", "pause"]

_step = "setting up"
_idle_hooks = []


class WaitTimeout(AssertionError):
    """A wait that reached its deadline."""


class GiveUp(AssertionError):
    """Raised by a predicate when waiting on is pointless (the program it waits for ended):
    the wait fails at once with this exception."""


def step(text):
    """What the test does from now on: printed, and named by every failing wait."""
    global _step
    _step = text
    print("-- " + text, flush=True)


def current_step():
    return _step


def add_idle_hook(hook):
    """``hook()`` runs between the tries of every wait (and in ``pause``)."""
    if hook not in _idle_hooks:
        _idle_hooks.append(hook)


def remove_idle_hook(hook):
    if hook in _idle_hooks:
        _idle_hooks.remove(hook)


def _idle(seconds):
    end = time.monotonic() + seconds
    while True:
        for hook in _idle_hooks:
            hook()
        left = end - time.monotonic()
        if left <= 0:
            return
        time.sleep(min(left, 0.02))


def pause(seconds):
    """Lets ``seconds`` pass, the idle hooks running meanwhile (no condition awaited)."""
    _idle(seconds)


def _describe(value):
    text = repr(value)
    return text if len(text) <= 2000 else text[:2000] + "..."


def wait_until(predicate, timeout, what, interval=0.05):
    """The first true value of ``predicate()`` within ``timeout`` seconds; raises
    ``WaitTimeout`` naming the step, ``what`` and the last value or exception seen."""
    deadline = time.monotonic() + timeout
    seen = "nothing (not tried)"
    while True:
        try:
            value = predicate()
        except GiveUp:
            raise
        except Exception as error:  # the thing looked at may not be there yet
            seen = "%s: %s" % (type(error).__name__, error)
        else:
            if value:
                return value
            seen = _describe(value)
        if time.monotonic() >= deadline:
            raise WaitTimeout("(%s) %s: not within %gs; last saw %s" % (_step, what, timeout, seen))
        _idle(interval)
