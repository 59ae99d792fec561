"""A screen reader for the end-to-end tests: Orca with its preferences in a private
folder, speaking through a speech-dispatcher of its own whose only output module, the
generic one, writes each message with its language as one line of a file.

    speech = SpeechRecorder(session)      speech-dispatcher on a private socket
    speech.lines() -> [(language, text)]  what was spoken so far (the file is not buffered)
    orca = Orca(session, speech)          Orca on the session's accessibility bus
    orca = Orca(session, speech, env=japanese_locale(session))   Orca as a Japanese user
                                          runs it: in ja_JP.UTF-8, it asks for Japanese speech
    orca.stop()                           ends Orca by its process group (see below)
    orca.log()                            its debug log, whole once stopped

Both run in process groups of their own, started through the session, which kills what
is left at its end. Orca runs once per user: a second Orca refuses to start, and
"orca --replace" kills every other Orca of the user. So Orca runs in a PID namespace of
its own, where it sees no other, and is never started with --replace. Orca has been seen
to ignore SIGTERM once the program it read had quit, and its debug log is buffered:
stop() sends SIGTERM to the group, which lets a responsive Orca write the log out, and
SIGKILL to the group after a grace time."""

import json
import os
import signal
import unicodedata

import harness
from harness.proc import kill_group

ORCA = "/usr/bin/orca"
SPEECH_DISPATCHER = "/usr/bin/speech-dispatcher"
MODULE_DIR = "/usr/lib/speech-dispatcher-modules"
START_S = 30
STOP_GRACE_S = 10
PID_NAMESPACE = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child"]


def need_screen_reader():
    """Skips the test where Orca or speech-dispatcher is missing, or where Orca cannot get
    a PID namespace of its own (see Orca below)."""
    for path, package in ((ORCA, "orca"), (SPEECH_DISPATCHER, "speech-dispatcher"),
                          (MODULE_DIR + "/sd_generic", "speech-dispatcher")):
        if not os.access(path, os.X_OK):
            harness.skip("%s is missing (Debian: %s)" % (path, package))
    try:
        allowed = harness.run(PID_NAMESPACE + ["true"], harness.CALL_S).returncode == 0
    except (OSError, AssertionError):
        allowed = False
    if not allowed:
        harness.skip("no PID namespace (unshare --pid): Orca would end every other Orca of this user")


JAPANESE = "ja_JP.UTF-8"


def japanese_locale(session):
    """What a process needs to run in ja_JP.UTF-8: the system's locale where it has one,
    else one generated with localedef into the session's own folder (LOCPATH). Skips the
    test where neither can be had."""
    env = {"LC_ALL": JAPANESE, "LANG": JAPANESE, "LANGUAGE": "ja"}
    have = harness.run(["locale", "-a"], harness.CALL_S).stdout.lower().replace("-", "").split()
    if "ja_jp.utf8" in have:
        return env
    if not os.access("/usr/bin/localedef", os.X_OK):
        harness.skip("no ja_JP.UTF-8 locale and no localedef to make one (Debian: locales)")
    folder = session.work / "locale"
    folder.mkdir(exist_ok=True)
    made = harness.run(["localedef", "-i", "ja_JP", "-f", "UTF-8", str(folder / JAPANESE)], harness.CALL_S)
    if made.returncode != 0 or not (folder / JAPANESE).is_dir():
        harness.skip("localedef could not make ja_JP.UTF-8: %s" % (made.stderr or made.stdout)[-400:])
    return dict(env, LOCPATH=str(folder))


def normalised(text):
    """The text in compatibility form (full-width digits and spaces become ASCII, as the
    reader speaks them) with every run of blanks made one space."""
    return " ".join(unicodedata.normalize("NFKC", text).split())


class SpeechRecorder:
    def __init__(self, session, name="speech"):
        self.folder = session.work / name
        self.folder.mkdir()
        self.socket = self.folder / "speechd.sock"
        self.spoken = self.folder / "spoken.txt"
        self.spoken.touch()
        config = self._write_config()
        self.program = session.start(
            [SPEECH_DISPATCHER, "--run-single", "--timeout", "0", "--communication-method", "unix_socket",
             "--socket-path", self.socket, "--config-dir", config, "--module-dir", MODULE_DIR,
             "--log-dir", self.folder, "--log-level", "3", "--pid-file", self.folder / "speechd.pid"],
            log=name + "-dispatcher")
        harness.wait_until(lambda: self.socket.exists() or not self.program.alive(), START_S,
                           "speech-dispatcher's socket")
        assert self.program.alive(), "speech-dispatcher ended at start: %s" % self.program.output()

    def _write_config(self):
        config = self.folder / "config"
        (config / "modules").mkdir(parents=True)
        # The generic module hands the command to /bin/sh with $LANGUAGE and $DATA put
        # in, each quoted; the script writes one line a message.
        recorder = self.folder / "record.sh"
        recorder.write_text("#!/bin/sh\n"
                            "text=$(printf '%s' \"$2\" | tr '\\n\\t' '  ')\n"
                            "printf '%s\\t%s\\n' \"$1\" \"$text\" >> '" + str(self.spoken) + "'\n",
                            encoding="utf-8")
        synth = "/bin/sh %s \\'$LANGUAGE\\' \\'$DATA\\'" % recorder
        (config / "modules" / "recorder.conf").write_text("\n".join([
            'GenericExecuteSynth "%s"' % synth.replace('"', '\\"'),
            'GenericLanguage "en" "en" "utf-8"',
            'GenericLanguage "ja" "ja" "utf-8"',
            'AddVoice "en" "MALE1" "en"',
            'AddVoice "ja" "MALE1" "ja"',
            'DefaultVoice "en"',
            "",
        ]), encoding="utf-8")
        (config / "speechd.conf").write_text("\n".join([
            'CommunicationMethod "unix_socket"',
            'AddModule "recorder" "sd_generic" "recorder.conf"',
            'DefaultModule recorder',
            'LanguageDefaultModule "en" "recorder"',
            'LanguageDefaultModule "ja" "recorder"',
            # The module plays nothing, but speech-dispatcher opens an audio output for
            # it all the same; libao's null fallback opens where no sound server runs.
            'AudioOutputMethod "libao"',
            'SymbolsPreproc "char"',
            "",
        ]), encoding="utf-8")
        return config

    def address(self):
        return "unix_socket:%s" % self.socket

    def stop(self):
        """Kills speech-dispatcher and its output module (one process group)."""
        self.program.kill()

    def lines(self):
        spoken = []
        for line in self.spoken.read_text(encoding="utf-8", errors="replace").splitlines():
            language, _, text = line.partition("\t")
            spoken.append((language, text.strip()))
        return spoken

    def texts(self):
        return [text for _, text in self.lines()]


class Orca:
    def __init__(self, session, speech, name="orca", env=None):
        self.folder = session.work / name
        self.folder.mkdir()
        self.debug_log = self.folder / "debug.txt"
        prefs = self.folder / "prefs"
        prefs.mkdir()
        general = {
            "enableSpeech": True,
            "speechServerFactory": "orca.speechdispatcherfactory",
            "speechServerInfo": ["Default Synthesizer", "default"],
            "enableBraille": False,
            "enableSound": False,
            "enableTutorialMessages": False,
            "enableKeyEcho": False,
            "enableEchoByCharacter": False,
            "enableEchoByWord": False,
            "speechVerbosityLevel": 1,
            "verbalizePunctuationStyle": 3,
        }
        (prefs / "user-settings.conf").write_text(json.dumps({
            "general": general, "keybindings": {}, "pronunciations": {},
            "profiles": {"default": {"profile": ["Default", "default"]}},
        }, indent=1), encoding="utf-8")
        env = dict(session.env, **(env or {}), SPEECHD_ADDRESS=speech.address())
        # Orca ends (--replace: kills) every other process named orca of the same user on
        # the machine, found with pgrep: another test's, anyone's. In a PID namespace of its
        # own, with its own /proc, it sees none but itself; --kill-child takes it along
        # when the namespace's first process is killed with the group.
        self.program = session.start(PID_NAMESPACE + [ORCA, "--user-prefs", prefs, "--debug-file", self.debug_log],
                                     log=name, env=env)

    def stop(self):
        """TERM to the group, KILL to the group after STOP_GRACE_S seconds."""
        try:
            os.killpg(self.program.pid, signal.SIGTERM)
        except OSError:
            pass
        try:
            harness.wait_until(lambda: not self.program.alive(), STOP_GRACE_S, "Orca to end on SIGTERM")
        except harness.WaitTimeout:
            pass
        kill_group(self.program.pid)
        self.program.kill()

    def log(self):
        try:
            return self.debug_log.read_text(encoding="utf-8", errors="replace")
        except OSError:
            return ""
