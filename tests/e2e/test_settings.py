"""The settings window on a real X server: a profile typed into the eight fields (with
characters the fields must refuse) and saved from the menu lands in Loto.dat byte for
byte; closing the blood-type window by its title bar gives the focus back to the
blood-type field; after a restart the fields show what was saved (read over AT-SPI), and
closing the window without a save leaves the file as it was."""

import harness
from harness import PROFILE_FILE
from harness.atspi import State, states, text

TYPED = ["19-85", "09/30", "2001a0101", "242", "1999 1231", "0216", "2024x0612", "7.5"]
KEPT = ["1985", "0930", "20010101", "242", "19991231", "0216", "20240612", "7.5"]
SAVED = ('"1985","0930","20010101","242","19991231","0216","20240612","7.5"\r\n').encode()
BLOOD_TYPE = 3


def test_a_profile_typed_saved_and_read_after_a_restart(a11y_desktop):
    profile = harness.portable_copy(a11y_desktop).parent / PROFILE_FILE

    harness.step("first run: type a profile into the eight fields")
    app = harness.Copy.open(a11y_desktop, log="first")
    app.open_settings()
    # Refused characters are typed in between.
    app.type_profile(TYPED)
    fields = app.fields()
    assert [text(f) for f in fields] == KEPT

    harness.step("save from the menu by its access keys")
    app.save_settings()
    harness.wait_until(lambda: profile.exists() and profile.read_bytes() == SAVED, harness.TIMEOUT_S,
                       "Loto.dat to hold what was typed")

    harness.step("the blood-type window, closed by its title bar, gives the focus back to its field")
    # The focus is back on the first field after eight Enters.
    app.x.close(app.open_blood_types())
    app.gone("brad")
    harness.wait_until(lambda: State.FOCUSED in states(fields[BLOOD_TYPE]), harness.TIMEOUT_S,
                       "the blood-type field focused")
    assert text(fields[BLOOD_TYPE]) == "242"

    harness.step("close the settings window and the program")
    app.close_settings()
    app.close_main()

    harness.step("second run: the fields show what was saved")
    app = harness.Copy.open(a11y_desktop, log="second")
    app.open_settings()
    assert [text(f) for f in app.fields()] == KEPT
    app.close_settings()
    assert profile.read_bytes() == SAVED, "closing the settings window changed Loto.dat"
    app.close_main()
