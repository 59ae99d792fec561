"""A D-Bus session bus and the accessibility bus of a test's own.

    with SessionBus(work_dir, env) as bus:          bus.address; bus.env(base) sets
                                                   DBUS_SESSION_BUS_ADDRESS
    with AccessibilityBus(work_dir, session_env) as a11y:
        a11y.address                               the accessibility bus's address
        a11y.env(base)                             ``base`` with what a Qt program needs to
                                                   join it

The session bus is a ``dbus-daemon`` listening in the work folder's runtime folder, in a
process group of its own with what it starts on demand. The accessibility bus comes from
``at-spi-bus-launcher --launch-immediately``, which registers ``org.a11y.Bus`` on the
session bus; its own bus daemon is its child and goes with its group. Both wait for their
address with a deadline, every D-Bus call bounded.

    NO_BUS(work_dir) -> an address where no bus listens: given to programs that must not
    start one of their own (without an address D-Bus autolaunches a bus through the X
    server, which outlives the test).
"""

import os

from .proc import Program
from .wait import GiveUp, wait_until

__all__ = ["SessionBus", "AccessibilityBus", "NO_BUS", "LAUNCHER", "CALL_MS"]

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
CALL_MS = 5000


def NO_BUS(work_dir):
    return "unix:path=%s/no-session-bus" % work_dir


class SessionBus:
    def __init__(self, work_dir, env, timeout=20):
        self.work_dir = str(work_dir)
        self.base_env = dict(env)
        self.timeout = timeout
        self.address = None
        self.program = None

    def __enter__(self):
        runtime = os.path.join(self.work_dir, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        address_file = os.path.join(self.work_dir, "session-bus.address")
        read_end, write_end = os.pipe()
        try:
            self.program = Program(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                    "--address=unix:path=%s/bus" % runtime, "--print-address=%d" % write_end],
                                   os.path.join(self.work_dir, "session-bus.log"), env=self.base_env,
                                   pass_fds=(write_end,))
        finally:
            os.close(write_end)
        os.set_blocking(read_end, False)
        data = b""

        def address():
            nonlocal data
            try:
                chunk = os.read(read_end, 4096)
            except BlockingIOError:
                chunk = None
            if chunk:
                data += chunk
            if b"\n" in data:
                return data.split(b"\n")[0].decode().strip()
            if not self.program.alive():
                raise GiveUp("the session bus ended at start: %s" % self.program.output())
            return None
        try:
            self.address = wait_until(address, self.timeout, "the session bus's address")
        finally:
            os.close(read_end)
        with open(address_file, "w") as f:
            f.write(self.address + "\n")
        return self

    def __exit__(self, *exc):
        if self.program is not None:
            self.program.kill()

    def env(self, base=None):
        env = dict(os.environ if base is None else base)
        env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        return env


def _get_a11y_address(session_address):
    """The address org.a11y.Bus gives on the session bus, a call bounded to CALL_MS."""
    import gi
    gi.require_version("Gio", "2.0")
    from gi.repository import Gio, GLib
    flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
    connection = Gio.DBusConnection.new_for_address_sync(session_address, flags, None, None)
    try:
        reply = connection.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                     GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NO_AUTO_START, CALL_MS, None)
        return reply.unpack()[0]
    finally:
        connection.close_sync(None)


class AccessibilityBus:
    def __init__(self, work_dir, session_env, timeout=20):
        self.work_dir = str(work_dir)
        self.session_env = dict(session_env)
        self.timeout = timeout
        self.address = None
        self.program = None

    def __enter__(self):
        self.program = Program([LAUNCHER, "--launch-immediately"], os.path.join(self.work_dir, "a11y-launcher.log"),
                               env=self.session_env)

        def address():
            if not self.program.alive():
                raise GiveUp("at-spi-bus-launcher ended at start: %s" % self.program.output())
            return _get_a11y_address(self.session_env["DBUS_SESSION_BUS_ADDRESS"])
        self.address = wait_until(address, self.timeout, "the accessibility bus's address")
        return self

    def __exit__(self, *exc):
        if self.program is not None:
            self.program.kill()

    def env(self, base=None):
        """What a Qt program needs to tell a screen reader about itself on this bus."""
        env = dict(self.session_env if base is None else base)
        env["DBUS_SESSION_BUS_ADDRESS"] = self.session_env["DBUS_SESSION_BUS_ADDRESS"]
        # Qt finds the bus through org.a11y.Bus on the session bus; given
        # AT_SPI_BUS_ADDRESS as well, its bridge joins no bus at all.
        env.pop("AT_SPI_BUS_ADDRESS", None)
        env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        env["QT_ACCESSIBILITY"] = "1"
        env["NO_AT_BRIDGE"] = "0"
        return env
