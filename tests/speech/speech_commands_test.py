"""tts_available, tts_speak and tts_stop called from a page in the real engine, with a
recording spd-say on the shell's PATH (or none)."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "windows"))

from driven import DrivenShellTestCase  # noqa: E402
from harness import main, scratch_dir, wait_for  # noqa: E402
from speech_recorder import SpeechRecorder  # noqa: E402

PERSIAN_400 = "\u0628" * 400


def speaking(*args):
    return [["-C"], list(args)]


class SpeechCommands(DrivenShellTestCase):

    def wait_runs(self, recorder, expected):
        try:
            wait_for(lambda: recorder.args() == expected, 30, "the spd-say runs")
        except TimeoutError:
            self.assertEqual(recorder.args(), expected)

    def test_arguments_given_to_spd_say(self):
        # (what, tts_speak arguments, the runs of spd-say: the cancel, then the speaking run)
        cases = [
            ("rate 0", {"text": "hello", "rate": 0}, speaking("-r", "-90", "--", "hello")),
            ("rate 0.995", {"text": "hello", "rate": 0.995}, speaking("-r", "0", "--", "hello")),
            ("rate 1.005", {"text": "hello", "rate": 1.005}, speaking("-r", "0", "--", "hello")),
            ("rate 1.015", {"text": "hello", "rate": 1.015}, speaking("-r", "1", "--", "hello")),
            ("rate 1.999", {"text": "hello", "rate": 1.999}, speaking("-r", "100", "--", "hello")),
            ("rate 1e300", {"text": "hello", "rate": 1e300}, speaking("-r", "100", "--", "hello")),
            ("lang fa-IR", {"text": "hello", "lang": "fa-IR"}, speaking("-r", "0", "-l", "fa", "--", "hello")),
            ("lang en_US", {"text": "hello", "lang": "en_US"}, speaking("-r", "0", "-l", "en", "--", "hello")),
            ("lang empty", {"text": "hello", "lang": ""}, speaking("-r", "0", "-l", "", "--", "hello")),
            ("lang null", {"text": "hello", "lang": None}, speaking("-r", "0", "--", "hello")),
            ("401 characters", {"text": "a" * 400 + "b"}, speaking("-r", "0", "--", "a" * 400)),
            ("400 Persian letters", {"text": PERSIAN_400}, speaking("-r", "0", "--", PERSIAN_400)),
            ("blanks around words kept", {"text": "  hi  "}, speaking("-r", "0", "--", "  hi  ")),
            ("begins with a dash", {"text": "-r 5 --help"}, speaking("-r", "0", "--", "-r 5 --help")),
            # Blank within the first 400 characters: nothing runs, not even the cancel.
            ("blank only", {"text": " " * 400 + "x"}, []),
            ("tts_stop with an argument", {"x": 1}, [["-C"]]),
        ]
        recorder = SpeechRecorder()
        with self.driven_shell("speech-arguments", env={"PATH": recorder.path_with()}) as (_, page, __):
            self.assertEqual(page.call("tts_available"), ("ok", True))
            for what, args, runs in cases:
                with self.subTest(what):
                    recorder.clear()
                    command = "tts_stop" if "x" in args else "tts_speak"
                    self.assertEqual(page.call(command, args), ("ok", None))
                    self.wait_runs(recorder, runs)
                    # tts_stop waits for its cancel run, so after it any run of the call above
                    # would be logged too: this is what shows that nothing ran.
                    self.assertEqual(page.call("tts_stop"), ("ok", None))
                    self.wait_runs(recorder, runs + [["-C"]])

    def test_speaking_run_is_not_waited_for(self):
        recorder = SpeechRecorder()
        with self.driven_shell("speech-not-waited", env={"PATH": recorder.path_with()}) as (_, page, __):
            with recorder.hold():
                self.assertEqual(page.call("tts_speak", {"text": "held"}), ("ok", None))
                wait_for(lambda: len(recorder.runs()) == 2, 30, "the speaking run")
                cancel, speak = recorder.runs()
                self.assertEqual((cancel, speak), ({"args": ["-C"], "ended": True},
                                                   {"args": ["-r", "0", "--", "held"], "ended": False}))
            wait_for(lambda: recorder.runs()[1]["ended"], 30, "the released run to end")

    def test_bad_arguments_and_nul_bytes(self):
        recorder = SpeechRecorder()
        with self.driven_shell("speech-bad-arguments", env={"PATH": recorder.path_with()}) as (_, page, __):
            for what, args, key in [("no text", {}, "text"), ("text a number", {"text": 1}, "text"),
                                    ("lang a number", {"text": "a", "lang": 5}, "lang"),
                                    ("rate a text", {"text": "a", "rate": "1.5"}, "rate")]:
                with self.subTest(what):
                    kind, text = page.call("tts_speak", args)
                    self.assertEqual(kind, "err")
                    self.assertIn(f"`{key}`", text)
            self.assertEqual(recorder.runs(), [])
            # A NUL cannot reach a process: the runner's error, after the cancel run.
            for what, args in [("in the text", {"text": "a\u0000b"}),
                               ("in the language", {"text": "ab", "lang": "f\u0000a"})]:
                with self.subTest(what):
                    recorder.clear()
                    kind, text = page.call("tts_speak", args)
                    self.assertEqual(kind, "err")
                    self.assertIn("nul", text.lower())
                    self.assertEqual(recorder.args(), [["-C"]])

    def test_without_a_speech_client(self):
        with self.driven_shell("speech-no-backend", env={"PATH": SpeechRecorder.path_without()}) as (_, page, __):
            self.assertEqual(page.call("tts_available"), ("ok", False))
            self.assertEqual(page.call("tts_speak", {"text": "hello"}), ("err", "no tts backend"))
            self.assertEqual(page.call("tts_speak", {"text": ""}), ("err", "no tts backend"))
            self.assertEqual(page.call("tts_stop"), ("ok", None))

    def test_availability_is_fixed_for_the_process(self):
        recorder = SpeechRecorder()
        later = scratch_dir("spd-later.")
        path = later + os.pathsep + SpeechRecorder.path_without()
        with self.driven_shell("speech-available-fixed", env={"PATH": path}) as (_, page, __):
            self.assertEqual(page.call("tts_available"), ("ok", False))
            recorder.install(later)
            self.assertEqual(page.call("tts_available"), ("ok", False))
            # Speaking and stopping look for the client on every call.
            self.assertEqual(page.call("tts_speak", {"text": "now"}), ("ok", None))
            self.wait_runs(recorder, [["-C"], ["-r", "0", "--", "now"]])
            self.assertEqual(page.call("tts_stop"), ("ok", None))
            self.wait_runs(recorder, [["-C"], ["-r", "0", "--", "now"], ["-C"]])


if __name__ == "__main__":
    main()
