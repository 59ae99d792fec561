"""The program as a screen reader sees it, over AT-SPI, from the test process itself.

    a = Accessibility(a11y_bus)          joins the accessibility bus (``AccessibilityBus``);
                                         one bus per test process: libatspi connects once;
                                         a context manager: ``close()`` (before the bus
                                         ends) stops the event pump
    a.frame(program, name=None, timeout) the program's top-level window (``Role.FRAME`` or a
                                         dialog), named ``name`` when given
    find(root, role, name=None, timeout=0) -> the one control of that role and accessible
                                         name under ``root`` (waits up to ``timeout``);
                                         fails naming what there is when none or several
    find_all(root, role=None, name=None) -> [nodes], depth first
    text(node)                           its whole text (the Text interface), or None
    name(node), role(node)
    states(node) -> set of State          read afresh, not from libatspi's cache
    labelled_by(node) -> [names]          the names of its LABELLED_BY targets
    centre(node) -> (x, y)               its middle on the screen, for XServer.click
    Events(types) ... .events, .stop()   records (type, source, detail1, detail2, any_data)

    Role, State                          Atspi.Role, Atspi.StateType

Every D-Bus call to the program is bounded by ``CALL_MS`` (``Atspi.set_timeout``). The
events arrive while a ``wait_until`` (or ``pause``) runs: the module hooks the GLib main
context into the waits' idle time.
"""

import os

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

from .wait import GiveUp, add_idle_hook, remove_idle_hook, wait_until  # noqa: E402

__all__ = ["Accessibility", "Events", "find", "find_all", "text", "name", "role", "states", "labelled_by",
           "labels_by_caption",
           "centre", "describe", "Role", "State", "CALL_MS"]

Role = Atspi.Role
State = Atspi.StateType
CALL_MS = 5000
_MAX_DEPTH = 16
_connected = None


def _pump():
    context = GLib.MainContext.default()
    for _ in range(200):
        if not context.iteration(False):
            break


class Accessibility:
    def __init__(self, a11y_bus):
        global _connected
        address = a11y_bus.address if hasattr(a11y_bus, "address") else str(a11y_bus)
        if _connected is not None and _connected != address:
            raise RuntimeError("this process already reads the accessibility bus %s; libatspi joins one bus per "
                               "process, so the tests of one file share it" % _connected)
        if _connected is None:
            os.environ["AT_SPI_BUS_ADDRESS"] = address
            if hasattr(a11y_bus, "session_env"):
                os.environ["DBUS_SESSION_BUS_ADDRESS"] = a11y_bus.session_env["DBUS_SESSION_BUS_ADDRESS"]
            Atspi.init()
            Atspi.set_timeout(CALL_MS, CALL_MS)
            add_idle_hook(_pump)
            _connected = address
        self.address = address

    def close(self):
        """Stops letting events in. Call it before the accessibility bus ends: libatspi
        crashes on a main context iteration after its bus has gone."""
        remove_idle_hook(_pump)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def applications(self):
        desktop = Atspi.get_desktop(0)
        desktop.clear_cache()
        return [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]

    def application(self, program, timeout=30):
        pid = program.pid if hasattr(program, "pid") else int(program)

        def app():
            if hasattr(program, "alive") and not program.alive():
                raise GiveUp("the program ended before it joined the accessibility bus")
            for candidate in self.applications():
                if candidate is not None and candidate.get_process_id() == pid:
                    return candidate
            return None
        return wait_until(app, timeout, "the application of pid %d on the accessibility bus" % pid)

    def frame(self, program, name=None, timeout=30):
        """A top-level window of ``program``: the one named ``name``, else the first."""
        app = self.application(program, timeout)

        def top():
            app.clear_cache()
            for i in range(app.get_child_count()):
                child = app.get_child_at_index(i)
                if child is not None and (name is None or child.get_name() == name):
                    return child
            return None
        return wait_until(top, timeout, "a window %r of the program in the accessibility tree" % (name,))


def name(node):
    return node.get_name()


def role(node):
    return node.get_role()


def _walk(node, found, depth):
    if node is None or depth > _MAX_DEPTH:
        return
    found.append(node)
    for i in range(node.get_child_count()):
        _walk(node.get_child_at_index(i), found, depth + 1)


def find_all(root, role=None, name=None):
    found = []
    _walk(root, found, 0)
    return [n for n in found
            if (role is None or n.get_role() == role) and (name is None or n.get_name() == name)]


def describe(root, role=None):
    """A short listing of what is under ``root`` (for failure messages)."""
    return ["%s %r" % (n.get_role_name(), n.get_name()) for n in find_all(root, role)][:80]


def find(root, role, name=None, timeout=0):
    """The one node of ``role`` (and accessible ``name``) under ``root``."""
    def one():
        hits = find_all(root, role, name)
        if len(hits) == 1:
            return hits[0]
        raise LookupError("%d nodes of role %s named %r; there are %s"
                          % (len(hits), role.value_nick, name, describe(root, role) or describe(root)))
    if timeout <= 0:
        return one()
    return wait_until(one, timeout, "a %s named %r" % (role.value_nick, name))


def text(node):
    if "Text" not in node.get_interfaces():
        return None
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def states(node):
    node.clear_cache()
    state_set = node.get_state_set()
    return {s for s in State.__enum_values__.values() if state_set.contains(s)}


def labelled_by(node):
    names = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for k in range(relation.get_n_targets()):
                names.append(relation.get_target(k).get_name())
    return names


def labels_by_caption(root):
    """The labels under ``root`` that a caption labels, by that caption's name (the first
    label of each caption): the result boxes of the main window, say."""
    found = {}
    for node in find_all(root, Role.LABEL):
        for caption in labelled_by(node):
            found.setdefault(caption, node)
    return found


def centre(node):
    box = node.get_extents(Atspi.CoordType.SCREEN)
    return box.x + box.width // 2, box.y + box.height // 2


class Events:
    """Records the AT-SPI events of the given types (``"object:text-changed:insert"``, ...)
    from the moment it is made until ``stop()``. ``events``: tuples of
    (type, source node, detail1, detail2, any_data as str)."""

    def __init__(self, types):
        self.types = list(types)
        self.events = []
        self._listener = Atspi.EventListener.new(self._on_event)
        for t in self.types:
            self._listener.register(t)

    def _on_event(self, event):
        try:
            self.events.append((event.type, event.source, event.detail1, event.detail2, str(event.any_data)))
        except GLib.Error:
            pass

    def stop(self):
        for t in self.types:
            try:
                self._listener.deregister(t)
            except GLib.Error:
                pass

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
