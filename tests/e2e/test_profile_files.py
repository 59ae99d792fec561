"""Hand-made and foreign Loto.dat files on the real program: what the settings window
shows of them (read over AT-SPI) and what a save from its menu does to the file on disk.
Files in another encoding (Shift_JIS, UTF-16 with a byte-order mark) show as meant and are
saved in the written form; a file whose values the form cannot carry or hold bytes of no
character, or whose first line is too long to read whole, stays byte for byte, and the warning box (read over AT-SPI)
names the file and says why."""

import pytest

import harness
from harness import PROFILE_FILE
from harness.atspi import Role, find_all, name, text

EXAMPLE = ["1999", "0930", "12345678", "242", "19981231", "0216", "19990406", "23"]
WRITTEN_LINE = '"1999","0930","12345678","242","19981231","0216","19990406","23"\r\n'
BOUND = 786433  # the most bytes of the first line that start-up reads

ANNIVERSARY = EXAMPLE[:2] + ["記念日12345678"] + EXAMPLE[3:]
WRITTEN_ANNIVERSARY = WRITTEN_LINE.replace('"12345678"', '"記念日12345678"')

# name: (the file's bytes, what each field shows (a length for a long text), what a save
# leaves in the file: bytes written, or None for "kept as it was", and what the warning
# box must say (None: no box))
CASES = {
    "Shift_JIS from a Japanese Windows tool": (
        WRITTEN_ANNIVERSARY.encode("cp932"), ANNIVERSARY, WRITTEN_ANNIVERSARY.encode(), None),
    "UTF-16LE with its byte-order mark (Notepad's Unicode)": (
        b"\xff\xfe" + WRITTEN_LINE.encode("utf-16-le"), EXAMPLE, WRITTEN_LINE.encode(), None),
    "a double quote in an unquoted value": (
        b'1999,09"30,12345678,242,19981231,0216,19990406,23\r\n', EXAMPLE[:1] + ['09"30'] + EXAMPLE[2:], None,
        ["ファイルに書けない文字が入っています。", "「あなたが生まれた月日」の値「09\"30」"]),
    "a byte of no encoding in a value": (
        b'"1999","09\xff30","12345678","242","19981231","0216","19990406","23"\r\n',
        EXAMPLE[:1] + ["09\ufffd30"] + EXAMPLE[2:], None, ["文字として読めないバイト", "別の場所に移して"]),
    "800,000 digits in field 1": (
        b'"' + b"1" * 800000 + b'"' + WRITTEN_LINE.encode()[len('"1999"'):], [BOUND - 1] + [""] * 7, None,
        ["１行目が長すぎて", "別の場所に移して"]),
}


@pytest.mark.parametrize("case", list(CASES))
def test_a_hand_made_file_is_never_lost(a11y_desktop, case):
    content, shown, saved, box_says = CASES[case]
    profile = harness.portable_copy(a11y_desktop).parent / PROFILE_FILE
    profile.write_bytes(content)

    harness.step("%s: the settings window shows what the file holds" % case)
    app = harness.Copy.open(a11y_desktop)
    app.open_settings()
    seen = [text(f) for f in app.fields()]
    assert [len(t) if isinstance(want, int) else t for t, want in zip(seen, shown)] == shown

    harness.step("%s: save from the menu" % case)
    app.save_settings()
    if box_says is None:
        harness.wait_until(lambda: profile.read_bytes() == saved, harness.TIMEOUT_S, "Loto.dat in the written form")
        assert app.windows("save_box") == [], "the save reported a failure"
    else:
        app.window("save_box")
        said = "\n".join(name(n) or "" for n in find_all(app.frame("save_box"), Role.LABEL))
        for words in box_says + [str(profile)]:
            assert words in said, "the warning box does not say %r: %r" % (words, said[:500])
        app.dismiss("save_box")
        assert profile.read_bytes() == content, "the save changed a file it could not write whole"
        assert sorted(p.name for p in profile.parent.iterdir()) == ["Loto.dat", "soruveka"]

    harness.step("close the settings window and the program")
    app.close_settings()
    app.close_main()
