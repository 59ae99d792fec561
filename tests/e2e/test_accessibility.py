"""The program through the accessibility bus, as a screen reader meets it: after a fully
automatic run started by keyboard, the discs are check boxes named by their numbers,
checked exactly for the third set; the result boxes are labelled by their captions, and
each told its new text as it came; the run sends a few events per set, not one per flash. Exit by the menu's access keys."""

import harness
from harness import LUCKY, RESULT_CAPTIONS
from harness.atspi import Events, Role, State, find_all, states, text

CAPTIONS = list(RESULT_CAPTIONS) + [LUCKY]
# What a set may send at most: the first and the last also lock and unlock every
# control (about 80 events); the flashes of one set sent some 1,800 before the discs
# went quiet, and a set between the first and the last now sends about 15.
MAX_EVENTS_PER_SET = 100
# A run takes about 21 s: a chase of 2.79 s, then three sets of a 3 s flash and a 3 s pause.
RUN_S = 100


def test_a_run_as_a_screen_reader_reads_it(app):
    harness.step("the discs and the result boxes in the tree")
    discs = app.discs()
    frame = app.frame()
    assert sorted(d.get_name() for d in discs) == sorted(str(n) for n in range(1, 32))
    names = [n.get_name() for n in find_all(frame)]
    assert [n for n in range(1, 32) if names.count(str(n)) != 1] == [], "a number is named more than once"
    assert not [n for n in find_all(frame, Role.FILLER) if n.get_name() in {str(k) for k in range(1, 32)}]
    boxes = app.result_boxes()
    assert sorted(boxes) == sorted(CAPTIONS)
    start = app.button("Start")
    assert State.ENABLED in states(start)

    harness.step("a fully automatic run started by keyboard, heard through the bus")
    with Events(["object:"]) as heard:
        app.start_run(harness.Mode.FULLY_AUTOMATIC)
        lucky = boxes[LUCKY]
        harness.wait_until(lambda: any(e[0].startswith("object:text-changed:insert") and e[1] == lucky
                                       for e in heard.events), RUN_S, "the lucky number told")
    told = [(caption, kind, data) for kind, source, _, _, data in heard.events
            for caption, box in boxes.items() if source == box]
    for line in told:
        print("event: %s %s %r" % line)
    named = [c for c, kind, _ in told if kind.startswith("object:property-change:accessible-name")]
    assert named == CAPTIONS, "name changes told"
    # The bridge tells a text change with each new name, possibly more than once.
    inserted = []
    for caption, kind, data in told:
        if kind.startswith("object:text-changed:insert") and (not inserted or inserted[-1][0] != caption):
            inserted.append((caption, data))
    assert [c for c, _ in inserted] == CAPTIONS, "text insertions told: %s" % inserted
    for caption, data in inserted:
        assert data == text(boxes[caption]), "%s told %r" % (caption, data)

    harness.step("a few events per set, not one per flash")
    # Every object event of the run, cut where each result box is told its new name.
    per_set = [[]]
    for kind, source, _, _, _ in heard.events:
        per_set[-1].append(kind)
        if kind.startswith("object:property-change:accessible-name") and source in boxes.values() \
                and len(per_set) < len(CAPTIONS):
            per_set.append([])
    counts = [len(events) for events in per_set]
    print("events per set (the last one with the lucky number): %s" % counts)
    assert len(counts) == len(CAPTIONS)
    assert max(counts) <= MAX_EVENTS_PER_SET, "events per set: %s" % counts
    disc_changes = [kind for kind, source, _, _, _ in heard.events
                    if kind.startswith("object:state-changed:checked") and source in discs]
    assert len(disc_changes) <= 2 * 5 * 3, "%d checked-state changes of the discs" % len(disc_changes)

    harness.step("the third set's discs are the checked ones")
    third = text(boxes["３組"]).split()
    assert len(third) == 5
    checked = [d.get_name() for d in discs if State.CHECKED in states(d)]
    assert sorted(checked, key=int) == sorted(third, key=int)

    harness.step("exit by the menu's access keys")
    app.exit_by_menu()
