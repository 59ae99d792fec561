"""The settings window on a real X server: a profile typed into the eight fields (with
characters the fields must refuse) and saved from the menu lands in Loto.dat byte for
byte; closing the blood-type window by its title bar gives the focus back to the
blood-type field; after a restart the fields show what was saved (read over AT-SPI), and
closing the window without a save leaves the file as it was."""

import harness
from harness import TITLES
from harness.atspi import Role, State, find, states, text

FIELDS = ["あなたが生まれた西暦", "あなたが生まれた月日", "あなたの記念日", "あなたの血液型",
          "大切な人の記念日", "特別な日", "抽選日", "好きな数字"]
TYPED = ["19-85", "09/30", "2001a0101", "242", "1999 1231", "0216", "2024x0612", "7.5"]
KEPT = ["1985", "0930", "20010101", "242", "19991231", "0216", "20240612", "7.5"]
SAVED = ('"1985","0930","20010101","242","19991231","0216","20240612","7.5"\r\n').encode()


def open_settings(s, x, reader, log):
    """Starts the program, passes the maxim and opens the settings window by its button,
    which has the focus when the main window opens."""
    program = s.start([s.work / "app" / "soruveka"], log=log)
    x.focus(x.wait_window(TITLES["maxim"], program))
    x.key("Return")
    main = x.wait_window(TITLES["main"], program)
    x.focus(main)
    x.key("space")
    settings = x.wait_window(TITLES["settings"], program)
    x.focus(settings)
    return program, main, settings, reader.frame(program, TITLES["settings"])


def close_program(x, program, main):
    x.close(main)
    assert program.wait(harness.TIMEOUT_S, "the program to end after its main window closed") == 0, program.output()


def test_a_profile_typed_saved_and_read_after_a_restart(a11y_desktop):
    s, x, reader = a11y_desktop, a11y_desktop.x, a11y_desktop.reader
    s.copy_program(harness.need_exe())
    profile = s.work / "app" / "Loto.dat"

    harness.step("first run: type a profile into the eight fields")
    program, main, settings, frame = open_settings(s, x, reader, "first")
    # Each field starts selected; Enter moves on. Refused characters are typed in between.
    for typed in TYPED:
        x.type(typed)
        x.key("Return")
    fields = [find(frame, Role.TEXT, name) for name in FIELDS]
    assert [text(f) for f in fields] == KEPT

    harness.step("save from the menu by its access keys")
    x.choose_menu(settings, "f", "s")
    harness.wait_until(lambda: profile.exists() and profile.read_bytes() == SAVED, harness.TIMEOUT_S,
                       "Loto.dat to hold what was typed")

    harness.step("the blood-type window, closed by its title bar, gives the focus back to its field")
    # The focus is back on the first field after eight Enters; Tab along to the blood-type
    # browse button (last in the order) and open the chooser.
    x.focus(settings)
    x.key(*["Tab"] * 11)
    x.key("space")
    x.close(x.wait_window(TITLES["brad"], program))
    x.wait_gone(TITLES["brad"])
    harness.wait_until(lambda: State.FOCUSED in states(fields[3]), harness.TIMEOUT_S, "the blood-type field focused")
    assert text(fields[3]) == "242"

    harness.step("close the settings window and the program")
    x.choose_menu(settings, "f", "x")
    x.wait_gone(TITLES["settings"])
    close_program(x, program, main)

    harness.step("second run: the fields show what was saved")
    program, main, settings, frame = open_settings(s, x, reader, "second")
    assert [text(find(frame, Role.TEXT, name, timeout=harness.TIMEOUT_S)) for name in FIELDS] == KEPT
    x.choose_menu(settings, "f", "x")
    x.wait_gone(TITLES["settings"])
    assert profile.read_bytes() == SAVED, "closing the settings window changed Loto.dat"
    close_program(x, program, main)
