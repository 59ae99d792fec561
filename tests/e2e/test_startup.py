"""Start-up on a real X server: the executable, copied alone into an empty folder, shows
one maxim and no main window; a second copy started meanwhile ends at once with status 0
and shows nothing; Return on the maxim brings up the main window; closing that (its close
box) ends the program with status 0. No file appears beside the executable."""

import harness


def test_single_copy_maxim_then_main_window(desktop):
    harness.step("the first copy shows one maxim box and no main window")
    first = harness.Copy.launch(desktop, log="first")
    maxim = first.window("maxim")
    harness.pause(0.5)  # a second box or an early main window would show up meanwhile
    assert len(first.windows("maxim")) == 1
    assert first.windows("main", visible=False) == []

    harness.step("a second copy ends at once with status 0 and shows nothing")
    app = harness.portable_copy(desktop)
    second = desktop.run([app], 20, cwd=desktop.work)
    assert second.returncode == 0, second.stderr
    assert first.windows("maxim") == [maxim]
    assert first.windows("main", visible=False) == []
    assert first.alive(), "the first copy ended when the second started"

    harness.step("Return on the maxim box brings up the main window")
    main = first.pass_maxim()
    assert first.windows("maxim") == []
    assert first.windows("main") == [main]

    harness.step("closing the main window ends the program with status 0")
    first.close_main()
    assert sorted(p.name for p in app.parent.iterdir()) == ["soruveka"]
