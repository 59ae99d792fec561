"""The history through the real program: a fully automatic run, then, after a restart, the
history window (ファイル → 履歴 by access keys) shows the same sets and lucky number as the
main window did; a draw typed by keys gives the tiers its numbers call for; the history
exported to CSV by keys reads back with its byte-order mark, CR LF and header row."""

import re

import harness
from harness import LUCKY, RESULT_CAPTIONS, SET_FORMAT
from harness.atspi import Role, find_all, text

RUN_S = 90
COLUMNS = ["日時", "操作方法", "１組", "２組", "３組", "ラッキー数字", "照合"]


def numbers_of(words):
    return [int(n) for n in re.findall(r"[0-9]+", words)]


def first_row(app):
    """The values of the table's first row, as a screen reader reads them: each cell is
    its column's header, an ideographic space, then the value."""
    table = app.find(Role.TABLE, "履歴", window="history")

    def row():
        cells = [c for c in find_all(table, Role.TABLE_CELL)]
        return [c.get_name() for c in cells[:len(COLUMNS)]] if len(cells) >= len(COLUMNS) else None
    names = harness.wait_until(row, harness.TIMEOUT_S, "the history's first row")
    for header, name in zip(COLUMNS, names):
        assert name.startswith(header + "\u3000"), (header, name)
    return [name[len(header) + 1:] for header, name in zip(COLUMNS, names)]


def test_a_run_kept_checked_and_exported(a11y_desktop):
    session = a11y_desktop
    app = harness.Copy.open(session)
    harness.step("a fully automatic run")
    app.start_run(harness.Mode.FULLY_AUTOMATIC)
    lucky = app.wait_lucky_number(RUN_S)
    boxes = app.result_boxes()
    shown = []
    for row in RESULT_CAPTIONS:
        match = SET_FORMAT.fullmatch(text(boxes[row]))
        assert match, text(boxes[row])
        shown.append([int(n) for n in match.groups()])
    harness.step("exit, and start again")
    app.exit_by_menu()

    app = harness.Copy.open(session)
    harness.step("ファイル → 履歴 by its access keys")
    app.open_menu_item("f", "h")
    app.window("history")
    cells = first_row(app)
    print("first row:", cells)
    assert cells[1] == "全自動"
    assert [numbers_of(c) for c in cells[2:5]] == shown
    assert cells[5] == lucky
    assert cells[6] == "未照合"

    harness.step("a draw typed by keys: the first set's numbers and a bonus outside all sets")
    outside = next(n for n in range(1, 32) if all(n not in s for s in shown))
    wid = app.window("history")
    app.x.focus(wid)
    app.x.key("alt+n")
    app.x.type(" ".join(str(n) for n in shown[0]) + " %d" % outside)
    app.x.key("alt+c")

    def tiers(rest):
        # ４等 and better need three winning numbers; the first set has all five.
        matches = [len(set(s) & set(shown[0])) for s in rest]
        # A set without a prize shows how many of its numbers win, in a full-width digit.
        return [{5: "１等", 4: "３等", 3: "４等"}.get(m, chr(ord("０") + m) + "個") for m in matches]
    want = "／".join(["１等"] + tiers(shown[1:]))
    harness.wait_until(lambda: first_row(app)[6] != "未照合", harness.TIMEOUT_S, "the run checked")
    assert first_row(app)[6] == want, (first_row(app), want)

    harness.step("export to CSV by keys")
    target = session.work / "history-export.csv"
    app.x.key("alt+e")
    dialog = app.window("history_export")
    app.x.focus(dialog)
    app.x.key("ctrl+a")
    app.x.type(str(target))
    app.x.key("Return")
    harness.wait_until(lambda: target.exists() and target.stat().st_size > 0, harness.TIMEOUT_S, "the CSV file")
    data = target.read_bytes()
    assert data.startswith(b"\xef\xbb\xbf")
    lines = data[3:].decode("utf-8").split("\r\n")
    assert lines[-1] == "" and all("\n" not in line for line in lines)
    assert lines[0] == ",".join('"%s"' % c for c in COLUMNS)
    assert len(lines) == 3, lines
    fields = [f.strip('"') for f in lines[1].split('","')]
    assert [numbers_of(f) for f in fields[2:5]] == shown
    assert fields[5] == lucky and fields[6] == want

    harness.step("close the history, exit")
    app.x.key("Escape")
    app.gone("history")
    app.exit_by_menu()
