"""The history window with a real screen reader, keys alone: Orca says the window's
title and names the run table, reads the whole row with each cell's column header as the
focus comes to the row, then each cell with its header, once, as the focus moves along
it, and says a check's outcome as soon as 照合 is pressed, without a key more.

What Orca says is compared blank-insensitively with the texts read from the program over
AT-SPI, never with fixed numbers. Two runs are kept beforehand by the store itself (the
test build's helper_history), as a history another session left."""

import os
import pathlib

import harness
from harness.atspi import Role, State, find_all, states

import orca_session
from orca_session import Orca, SpeechRecorder, normalised
from test_orca import SPEAK_S, Listener

HISTORY_FILE = "Loto-history.sqlite"
COLUMNS = ["日時", "操作方法", "１組", "２組", "３組", "ラッキー数字", "照合"]
# The helper's run: its first set, checked against a draw of those numbers, is a １等.
HELPER_FIRST_SET = [1, 2, 3, 4, 5]
DRAW_TEXT = "1 2 3 4 5 (6)"


def keep_runs(history, count):
    helper = pathlib.Path(harness.BINARY_DIR or "") / "tests" / "history" / "helper_history"
    if not os.access(helper, os.X_OK):
        harness.skip("no %s (the test build makes it)" % helper)
    for _ in range(count):
        result = harness.run([str(helper), str(history)], harness.CALL_S)
        assert result.returncode == 0, result.stdout + result.stderr


def first_row(app):
    """The texts of the run table's first row, as AT-SPI gives them to a reader."""
    table = app.find(Role.TABLE, "履歴", window="history")

    def row():
        cells = find_all(table, Role.TABLE_CELL)
        return [c.get_name() for c in cells[:len(COLUMNS)]] if len(cells) >= len(COLUMNS) else None
    return harness.wait_until(row, harness.TIMEOUT_S, "the history's first row")


def test_orca_reads_the_history(a11y_desktop):
    orca_session.need_screen_reader()
    s = a11y_desktop
    x = s.x
    exe = harness.portable_copy(s)
    keep_runs(exe.parent / HISTORY_FILE, 2)
    speech = SpeechRecorder(s, "speech")
    orca = Orca(s, speech, "orca")
    app = None
    try:
        harness.wait_until(lambda: speech.lines() or (not orca.program.alive() and orca.program.output() + " "),
                           orca_session.START_S, "Orca's first words")
        assert orca.program.alive(), "Orca ended: %s" % orca.program.output()
        heard = Listener(speech)
        app = harness.Copy.open(s, cwd=exe.parent)

        harness.step("ファイル → 履歴 by its access keys: the title, then the focused cell")
        app.open_menu_item("f", "h")
        x.focus(app.window("history"))
        heard.wait_for("履歴", what="the history window's title")
        # Orca names the table as it takes the focus; a cell is read once the focus
        # moves to it.
        heard.wait_for("履歴", what="the run table")
        cells = first_row(app)
        print("first row over AT-SPI:", cells)

        # A reader is given each cell with its column's header first.
        for column, cell in enumerate(cells):
            assert normalised(cell).startswith(normalised(COLUMNS[column])), (column, cell)

        harness.step("Right into the row: the whole row is read, each cell with its header")
        heard.mark()
        x.key("Right")
        said = normalised(" ".join(heard.wait_for(*cells, what="the first row with its headers")))
        places = [said.find(normalised(cell)) for cell in cells]
        assert places == sorted(places), "the row's cells out of order: %r" % said
        print("Right into the row: %r" % said)

        harness.step("Right along the row: each cell is read with its column header, once")
        for column in range(2, 4):
            heard.mark()
            x.key("Right")
            said = normalised(" ".join(heard.wait_for(cells[column], what="%s read with its header" % COLUMNS[column])))
            assert said.count(normalised(COLUMNS[column])) == 1, "%s said twice: %r" % (COLUMNS[column], said)
            print("Right to %s: %r" % (COLUMNS[column], said))

        harness.step("a draw typed in 当選番号 and checked by Alt+C: the outcome is said at once")
        heard.mark()
        x.key("alt+n")
        # The field is waited for over AT-SPI, not by Orca's words: taken by its access
        # key, the field tells of its selection and caret before its focus, and Orca 43
        # then says only "blank" for it.
        field = app.find(Role.TEXT, "当選番号", window="history")
        harness.wait_until(lambda: State.FOCUSED in states(field), harness.TIMEOUT_S, "the numbers field focused")
        x.type(DRAW_TEXT)
        heard.mark()
        x.key("alt+c")
        frame = app.frame("history")

        def outcome():
            # A label's text is its name: Qt gives a label no text interface.
            labels = [n.get_name() for n in find_all(frame, Role.LABEL)]
            return next((t for t in labels if t and "照合" in t and "１等" in t), None)
        told = harness.wait_until(outcome, harness.TIMEOUT_S, "the check's outcome on the window")
        said = heard.wait_for(told, what="Orca to say the outcome %r" % told)
        print("outcome %r, said %r" % (told, said))

        harness.step("close the history and the program")
        x.key("Escape")
        app.gone("history")
        app.close()
    finally:
        print("What Orca said:")
        for language, line in speech.lines():
            print("  %s\t%s" % (language, line))
        if app is not None and app.alive():
            app.program.kill()
        orca.stop()
        speech.stop()
