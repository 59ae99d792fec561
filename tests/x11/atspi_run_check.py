"""Reads the program's accessibility tree over AT-SPI, as a screen reader does, around
one fully automatic run: the discs, the result boxes and the events they send.

Usage: atspi_run_check.py PID SECONDS. Presses the keys of the run itself (xdotool),
after its event listeners are in place. Exit status 0 when every check holds."""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

pid = int(sys.argv[1])
limit = float(sys.argv[2])
deadline = time.monotonic() + limit
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def left():
    return max(0.0, deadline - time.monotonic())


def walk(node, found, depth=0):
    if node is None or depth > 12:
        return
    found.append(node)
    for i in range(node.get_child_count()):
        walk(node.get_child_at_index(i), found, depth + 1)


def find_application():
    while left() > 0:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    for j in range(app.get_child_count()):
                        frame = app.get_child_at_index(j)
                        if frame is not None and "SORUVEKA" in (frame.get_name() or ""):
                            return frame
            except GLib.Error:
                pass
        time.sleep(0.2)
    return None


def labelled_by(node):
    names = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            for k in range(relation.get_n_targets()):
                names.append(relation.get_target(k).get_name())
    return names


def text_of(node):
    if "Text" not in node.get_interfaces():
        return None
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


frame = find_application()
if frame is None:
    print("FAIL: no main window in the accessibility tree")
    sys.exit(1)

nodes = []
walk(frame, nodes)
discs = [n for n in nodes if n.get_role() == Atspi.Role.CHECK_BOX]
check(sorted(d.get_name() for d in discs) == sorted(str(n) for n in range(1, 32)),
      "discs: %s" % [d.get_name() for d in discs])
names = [n.get_name() for n in nodes]
for number in range(1, 32):
    check(names.count(str(number)) == 1, "number %d is named %d times" % (number, names.count(str(number))))
check(not any(n.get_role() == Atspi.Role.FILLER and n.get_name() in [str(k) for k in range(1, 32)] for n in nodes),
      "a disc is still a filler")

captions = {"１組": None, "２組": None, "３組": None, "本日のラッキー数字": None}
for n in nodes:
    if n.get_role() == Atspi.Role.LABEL:
        for caption in labelled_by(n):
            if caption in captions:
                captions[caption] = n
for caption, box in captions.items():
    check(box is not None, "no box labelled by %s" % caption)

# What a reader hears while the run goes on.
told = []


def on_event(event):
    try:
        source = event.source
        for caption, box in captions.items():
            if box is not None and source == box:
                told.append((caption, "%s %d %d" % (event.type, event.detail1, event.detail2), str(event.any_data)))
                if caption == "本日のラッキー数字" and event.type.startswith("object:text-changed:insert"):
                    loop.quit()
    except GLib.Error:
        pass


listener = Atspi.EventListener.new(on_event)
listener.register("object:text-changed:insert")
listener.register("object:property-change:accessible-name")
listener.register("object:text-changed:delete")

# 全自動, then Start: from 設定, seven Tabs reach the mode group, Up selects 全自動,
# and six more Tabs pass the results to reach Start.
subprocess.run(["xdotool", "key"] + ["Tab"] * 7 + ["Up"] + ["Tab"] * 6 + ["space"], timeout=10, check=False)

loop = GLib.MainLoop()
GLib.timeout_add(int(left() * 1000), loop.quit)
loop.run()

for line in told:
    print("event: %s %s %r" % line)
expected = ["１組", "２組", "３組", "本日のラッキー数字"]
named = [caption for caption, kind, _ in told if kind.startswith("object:property-change:accessible-name")]
check(named == expected, "name changes told: %s" % named)
# The bridge tells a text change with each new name, possibly more than once.
inserted = []
for caption, kind, data in told:
    if kind.startswith("object:text-changed:insert") and (not inserted or inserted[-1][0] != caption):
        inserted.append((caption, data))
check([caption for caption, _ in inserted] == expected, "text insertions told: %s" % inserted)
for caption, data in inserted:
    box = captions[caption]
    check(box is not None and data == text_of(box), "%s told %r, shows %r" % (caption, data, box and text_of(box)))

third = text_of(captions["３組"]) if captions["３組"] else None
print("３組 text: %r, lucky: %r" % (third, text_of(captions["本日のラッキー数字"]) if captions["本日のラッキー数字"] else None))
if check(third is not None and len(third.split()) == 5, "third set text: %r" % third):
    lit = sorted(third.split(), key=int)
    checked = sorted((d.get_name() for d in discs if d.get_state_set().contains(Atspi.StateType.CHECKED)), key=int)
    check(checked == lit, "checked discs %s, third set %s" % (checked, lit))
    print("checked discs: %s" % checked)

for f in failures:
    print("FAIL: %s" % f)
sys.exit(1 if failures else 0)
