"""The program with a real screen reader, as a blind user meets it: Orca, speaking into a
file, and keys alone. Orca reads the maxim and the controls as Tab moves; during a fully
automatic run, with no key pressed, it says each set and the lucky number soon after they
appear; after the run Tab reaches the results, read with their captions; the settings
window says its intro and each field's whole value; menus are read without their
access-key decorations. Orca's debug log shows no deluge of events.

Then, in one more session, as a Japanese user runs it: Orca in ja_JP.UTF-8, which asks
speech-dispatcher for Japanese; flat review reads the whole main window right after the
maxim; a manual run says each phase (its start, each flash awaiting Stop, a Stop queued
between sets, the end); a refused key says why; Complete says it took effect; Orca's find
with ASCII digits reaches the era table's row.

What Orca says is compared blank-insensitively with the texts read from the program over
AT-SPI, never with fixed numbers."""

import harness
from harness import LUCKY, PROFILE_FILE, RESULT_CAPTIONS, SETTINGS_FOCUS_ORDER, TITLES
from harness.driver import Copy, Mode, portable_copy
from harness.atspi import Role, find_all, text

import orca_session
from orca_session import Orca, SpeechRecorder, normalised

CAPTIONS = list(RESULT_CAPTIONS)
# The first two profile values end in the digit a reader once dropped ("102" read "10").
PROFILE = b'"102","07","19910812","242","19981231","0216","19990912","7"\r\n'
FIELDS = [("あなたが生まれた西暦", "102"), ("あなたが生まれた月日", "07")]
INTRO = "あなたのプロフィールと思い入れを記入してください"
EXAMPLES = ["(ex.　４桁　1999)", "(ex.　４桁　0930)", "(ex.　８桁　19910812)", "(ex.　３桁　242)",
            "(ex.　８桁　19981231)", "(ex.　４桁　0216)", "(ex.　８桁　19990912)", "(ex.　２桁　07)"]
# What Orca is to say at a Tab stop of the main window, before the run (each weight with
# its first choice, the mode with its option) and after it; a stop not named, its name.
SAID_BEFORE_RUN = {"ウエイト１": ["ウエイト1", "生まれた西暦"], "ウエイト２": ["ウエイト2", "生まれた月日"],
                   "ウエイト３": ["ウエイト3", "特別な日"], "ウエイト４": ["ウエイト4", "抽選日"],
                   "操作方法": ["操作方法", "手動"]}
SAID_AFTER_RUN = {"ウエイト１": ["ウエイト1"], "ウエイト２": ["ウエイト2"], "ウエイト３": ["ウエイト3"],
                  "ウエイト４": ["ウエイト4"], "操作方法": ["操作方法", "全自動"]}
# A run takes about 21 s: a chase of 2.79 s, then three sets of a 3 s flash and a 3 s pause.
RUN_S = 100
# How soon Orca is to speak what appears or what a key brought; a busy machine
# slows Orca down, which asks the program for everything it says.
SPEAK_S = 30
ATTEMPTS = 2


class Listener:
    """What Orca said from a point on."""

    def __init__(self, speech):
        self.speech = speech
        self.seen = len(speech.lines())

    def mark(self):
        self.seen = len(self.speech.lines())

    def new(self):
        return self.speech.lines()[self.seen:]

    def wait_for(self, *parts, what):
        """Waits until the utterances since the mark hold every part (blank-insensitive);
        Orca says one control in several utterances. Moves the mark past the utterance
        that completed them and gives the utterances heard up to it."""
        wanted = [normalised(p) for p in parts]

        def said():
            lines = self.speech.texts()
            for end in range(self.seen, len(lines)):
                joined = normalised(" ".join(lines[self.seen:end + 1]))
                if all(p in joined for p in wanted):
                    return end + 1, lines[self.seen:end + 1]
            return None

        end, heard = harness.wait_until(said, SPEAK_S, what)
        self.seen = end
        return heard


def test_orca_reads_the_program(a11y_desktop):
    orca_session.need_screen_reader()
    # Orca 43 on a bare X server now and then drops one utterance of a whole session
    # (seen about once in four sessions, at a different place each time): a session
    # that misses one is run once more with a fresh Orca and a fresh program, and
    # both sessions' findings are reported.
    missed = []
    for attempt in range(1, ATTEMPTS + 1):
        try:
            one_session(a11y_desktop, attempt)
            if missed:
                print("passed in session %d after: %s" % (attempt, missed))
            return
        except harness.WaitTimeout as error:
            missed.append("session %d: %s" % (attempt, error))
            print("-- session %d missed: %s" % (attempt, error))
    raise AssertionError("; ".join(missed))


def one_session(s, attempt):
    x = s.x
    harness.step("Orca on its own speech-dispatcher (session %d)" % attempt)
    speech = SpeechRecorder(s, "speech-%d" % attempt)
    orca = Orca(s, speech, "orca-%d" % attempt)
    stopped = False
    app = None
    try:
        harness.wait_until(lambda: speech.lines() or (not orca.program.alive() and orca.program.output() + " "),
                           orca_session.START_S, "Orca's first words")
        assert orca.program.alive(), "Orca ended: %s" % orca.program.output()
        heard = Listener(speech)

        harness.step("the maxim is read: its title, the whole maxim and OK")
        exe = harness.portable_copy(s)
        (exe.parent / PROFILE_FILE).write_bytes(PROFILE)
        app = harness.Copy.launch(s, cwd=exe.parent)
        x.focus(app.window("maxim"))
        box = app.frame("maxim")
        maxim_texts = [n.get_name() for n in find_all(box, Role.LABEL) if n.get_name()]
        assert maxim_texts, "the maxim box holds no text"
        heard.wait_for(TITLES["maxim"], what="the maxim's title")
        harness.wait_until(lambda: all(normalised(m) in " ".join(normalised(t) for t in speech.texts())
                                       for m in maxim_texts), SPEAK_S, "the whole maxim")
        heard.wait_for("OK", what="the OK button")

        harness.step("focus moves round the main window by Tab")
        x.focus(app.pass_maxim())
        heard.wait_for("設定", what="the Settings button, focused at the start")
        for stop in app.tab_round("設定", "操作方法"):
            expected = SAID_BEFORE_RUN.get(stop, [stop])
            heard.wait_for(*expected, what="Tab to %s" % expected)

        harness.step("全自動, then Tab past the results to Start, and Space")
        x.key("Up")
        heard.wait_for("全自動", what="the mode changed by Up")
        for stop in app.tab_round("操作方法", "Start"):
            heard.wait_for(stop, what="Tab to %s" % stop)
        boxes = app.result_boxes()
        assert sorted(boxes) == sorted(CAPTIONS + [LUCKY])
        before = {caption: text(node) for caption, node in boxes.items()}
        x.key("space")

        harness.step("each set and the lucky number are said as they appear, no key pressed")
        told = {}
        for caption in CAPTIONS + [LUCKY]:
            shown = harness.wait_until(lambda: text(boxes[caption]) != before[caption] and text(boxes[caption]),
                                       RUN_S, "%s to appear" % caption)
            told[caption] = heard.wait_for(caption, shown, what="Orca to say %s %r" % (caption, shown))
            print("shown %s %r, said %r" % (caption, shown, told[caption]))

        harness.step("after the run, Tab goes round again from Start and reaches the results")
        results = {caption: text(node) for caption, node in boxes.items()}
        for stop in app.tab_round("Start", "操作方法"):
            expected = SAID_AFTER_RUN.get(stop, [stop])
            heard.wait_for(*expected, what="Tab to %s" % expected)
        for caption in app.tab_round("操作方法", LUCKY):
            heard.wait_for(caption, results[caption], what="Tab to %s %r" % (caption, results[caption]))

        harness.step("the menus are read without their access-key decorations")
        x.key("alt+f")
        menus = heard.wait_for("履歴", what="the History item, first of the File menu")
        x.key("Down")
        menus += heard.wait_for("終了", what="the Exit item of the File menu")
        assert not [t for t in menus if "(" in t or "ﾊ" in t or "ｻ" in t or "ｸ" in t], "decorations read: %s" % menus
        x.key("Escape")
        x.key("Escape")
        heard.wait_for(LUCKY, what="the focus back on the lucky number")

        harness.step("the settings window: its intro, then each field with its whole value")
        for stop in app.tab_round(LUCKY, "設定"):
            heard.wait_for(stop, what="Tab to the Settings button")
        opened = heard.seen
        app.open_settings()
        heard.wait_for(INTRO, what="the settings window's intro")
        first = heard.wait_for(FIELDS[0][0], FIELDS[0][1], what="the first field with its whole value")
        # The examples of the other fields are not read out in a row.
        early = " ".join(normalised(t) for t in speech.texts()[opened:heard.seen])
        assert not [e for e in EXAMPLES[1:] if normalised(e) in early], "examples read: %r" % early
        app.tab_to(FIELDS[1][0], order=harness.SETTINGS_FOCUS_ORDER)
        second = heard.wait_for(FIELDS[1][0], FIELDS[1][1], what="the second field with its whole value")
        print("fields read: %r, %r" % (first, second))

        harness.step("close both windows by their close boxes")
        app.close()

        harness.step("Orca ends by its process group; its log shows no deluge")
        orca.stop()
        stopped = True
        log = orca.log()
        # The log is buffered: it must have been written out beyond the run.
        assert normalised(results[LUCKY]) and LUCKY in log, "Orca's debug log ends before the run's end"
        deluges = [line for line in log.splitlines() if "DELUGE" in line]
        assert deluges == [], "%d deluge lines, the first: %s" % (len(deluges), deluges[:1])
    finally:
        print("What Orca said:")
        for language, line in speech.lines():
            print("  %s\t%s" % (language, line))
        if app is not None and app.alive():
            app.program.kill()
        if not stopped:
            orca.stop()
        speech.stop()


# Flat review of the main window, from its top line down: what a sighted user sees there.
# (Orca's flat review gives a group's options, not the group's own caption; Tab gives it.)
REVIEWED = ["抽選予想ルーレット", "抽選予想番号", "１組", "LOTO Number 1", "本日のラッキー数字", "Start", "Stop",
            "全自動", "手動", "生まれた西暦", "大切な人の記念日", "好きな数字", "設定", "31", "SORUVEKA"]
REVIEW_LINES = 24
REVIEW_LINE_S = 0.8
# Orca's find dialog takes the focus from a window manager.
FIND_DIALOG_S = 30


def test_orca_in_japanese(a11y_desktop):
    orca_session.need_screen_reader()
    harness.need_tools("openbox")
    s = a11y_desktop
    missed = []
    for attempt in range(1, ATTEMPTS + 1):
        try:
            japanese_session(s, attempt)
            if missed:
                print("passed in session %d after: %s" % (attempt, missed))
            return
        except harness.WaitTimeout as error:
            missed.append("session %d: %s" % (attempt, error))
            print("-- session %d missed: %s" % (attempt, error))
    raise AssertionError("; ".join(missed))


def japanese_session(s, attempt):
    x = s.x
    harness.step("Orca in ja_JP.UTF-8, a window manager for its find dialog (session %d)" % attempt)
    speech = SpeechRecorder(s, "ja-speech-%d" % attempt)
    orca = Orca(s, speech, "ja-orca-%d" % attempt, env=orca_session.japanese_locale(s))
    wm = s.start(["openbox", "--sm-disable"], log="openbox-%d" % attempt)
    app = None
    try:
        harness.wait_until(lambda: speech.lines() or (not orca.program.alive() and orca.program.output() + " "),
                           orca_session.START_S, "Orca's first words")
        assert orca.program.alive(), "Orca ended: %s" % orca.program.output()
        heard = Listener(speech)
        folder = portable_copy(s, "ja-app-%d" % attempt).parent
        (folder / PROFILE_FILE).write_bytes(PROFILE)
        app = Copy.launch(s, [folder / "soruveka"], cwd=folder)
        harness.step("the maxim, in Japanese speech")
        heard.wait_for(TITLES["maxim"], what="the maxim's title")
        languages = {language for language, text in speech.lines() if TITLES["maxim"] in text}
        assert languages == {"ja"}, "speech-dispatcher was asked for %s" % languages

        harness.step("flat review reads the whole main window after the maxim")
        app.pass_maxim()
        x.focus(app.main)
        heard.wait_for("設定", what="the Settings button, focused at the start")
        x.key("KP_Subtract")
        x.key(*["KP_Home"] * REVIEW_LINES)
        harness.pause(1.0)
        heard.mark()
        # One line at a time: each line's speech cuts off the one before.
        for _ in range(REVIEW_LINES):
            x.key("KP_Prior")
            harness.pause(REVIEW_LINE_S)
        reviewed = heard.wait_for(*REVIEWED, what="flat review to read every caption, disc, group and option")
        x.key("KP_Subtract")
        print("flat review: %r" % reviewed)

        harness.step("a manual run says each phase")
        app.start_run(Mode.MANUAL)
        heard.wait_for("手動で開始", what="the manual run's start")
        heard.wait_for("１組　ストップ待ち", what="the first flash awaiting Stop")
        frame = app.frame()
        boxes = app.result_boxes()
        x.key("space")
        first = harness.wait_until(lambda: "LOTO" not in text(boxes[CAPTIONS[0]]) and text(boxes[CAPTIONS[0]]),
                                   RUN_S, "the first set")
        heard.wait_for(CAPTIONS[0], first, what="the first set said")
        x.key("space")
        heard.wait_for("ストップを予約しました", what="the Stop queued between sets")
        second = harness.wait_until(lambda: "LOTO" not in text(boxes[CAPTIONS[1]]) and text(boxes[CAPTIONS[1]]),
                                    RUN_S, "the second set")
        said = heard.wait_for(CAPTIONS[1], second, what="the second set said")
        assert not [t for t in said if "ストップ待ち" in t], "a queued Stop's set still asked for Stop: %s" % said
        heard.wait_for("３組　ストップ待ち", what="the third flash awaiting Stop")
        x.key("space")
        lucky = app.wait_lucky_number(RUN_S)
        heard.wait_for(LUCKY, lucky, "抽選終了", what="the lucky number and the run's end")
        assert frame is not None

        harness.step("a refused key says why; Complete says it took effect")
        x.key("shift+Tab")
        heard.wait_for("設定", what="Shift+Tab to the Settings button")
        app.open_settings()
        heard.wait_for(FIELDS[0][0], what="the first field")
        field = app.fields()[0]
        before = text(field)
        x.key("a")
        heard.wait_for("数字だけ入力できます", what="the word for a refused letter")
        harness.pause(1.2)
        x.type("１")
        heard.wait_for("半角数字で入力してください", what="the word for a full-width digit")
        assert text(field) == before, "the field took a refused key: %r" % text(field)
        app.tab_to("設定完了", order=SETTINGS_FOCUS_ORDER)
        heard.wait_for("設定完了", what="Tab to 設定完了")
        x.key("space")
        heard.wait_for("設定を反映しました", what="Complete's word")

        harness.step("Orca's find with ASCII digits reaches the era table's row")
        x.key("Tab")
        heard.wait_for("西暦参照", what="Tab to 西暦参照")
        x.key("Return")
        app.window("gokan")
        heard.wait_for("明治34年", "西暦1901年", what="the era table's first row with its eras")
        x.key("Down")
        heard.wait_for("明治35年", "西暦1902年", "昭和28年", "西暦1953年", what="the next row with its eras")
        heard.mark()
        x.key("KP_Delete")
        # Orca's own dialog, in Orca's own words: whatever it says, once it speaks.
        harness.wait_until(lambda: heard.new(), FIND_DIALOG_S, "Orca's find dialog")
        harness.pause(1.0)
        x.type("1975")
        x.key("Return")
        heard.wait_for("西暦1975年", what="Orca's find to reach the row of 1975")

        harness.step("close every window")
        x.close(app.window("gokan"))
        app.gone("gokan")
        app.close()
    finally:
        print("What Orca said (session %d):" % attempt)
        for language, line in speech.lines():
            print("  %s\t%s" % (language, line))
        if app is not None and app.alive():
            app.program.kill()
        orca.stop()
        speech.stop()
        wm.kill()
