"""The bridge script's speech part in the real engine: speech messages posted to the window by
the page itself and by frames of other origins, answered through the speech commands."""

import json
import os
import sys
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "windows"))

from driven import PAGES, DrivenShellTestCase, is_report  # noqa: E402
from harness import foreign_host, main, platform_domain, wait_for  # noqa: E402
from speech_recorder import SpeechRecorder  # noqa: E402

SPEECH_PAGES = os.path.join(HERE, "pages")


def speak(text, **fields):
    return {"type": "vemso.tts.speak", "text": text, **fields}


STOP = {"type": "vemso.tts.stop"}
PING = {"type": "vemso.tts.ping"}
# A speak message as the bridge sends it on: default language, rate 1.0.
SPOKEN = lambda text: ["-r", "0", "-l", "fa", "--", text]  # noqa: E731


def post_js(*messages):
    """Page script: posts the messages to the window, in one go."""
    return "".join(f"window.postMessage({json.dumps(m)}, '*');\n" for m in messages)


# The bridge listens ahead of the page: once the page has seen a message, the bridge has acted
# on it. The page then asks the shell itself and gives a pong a second beyond that answer.
PONGS_JS = """
  const from = driveMessages.length;
  const marker = Math.random();
  %s
  window.postMessage({marker}, "*");
  await nextMessage((m) => m.data && m.data.marker === marker, from);
  await invoke("tts_available").catch(() => null);
  await new Promise((r) => setTimeout(r, 1000));
  return driveMessages.slice(from).filter((m) => m.data && m.data.type === "vemso.tts.pong")
      .map((m) => m.origin);
"""


class SpeechBridge(DrivenShellTestCase):
    pages_dir = [SPEECH_PAGES, PAGES]

    def setUp(self):
        self.recorder = SpeechRecorder()

    def bridged_shell(self, name, speech=True):
        path = self.recorder.path_with() if speech else SpeechRecorder.path_without()
        return self.driven_shell(name, env={"PATH": path})

    def pongs(self, page, *messages):
        """The origins of the pongs the page got after posting messages."""
        return page.value(PONGS_JS % post_js(*messages))

    def from_frame(self, page, host, message, tag):
        """Has a frame on host post message to the top window, and waits until it did."""
        src = f"https://{host}/frame/?" + urllib.parse.urlencode({"msg": json.dumps(message), "tag": tag})
        page.value(f"""
          const frame = document.createElement("iframe");
          frame.src = {json.dumps(src)};
          document.body.appendChild(frame);""")
        return self.standin.wait_report(is_report("frame-sent", tag=tag))["data"]["origin"]

    def spoken_then(self, page, control):
        """Posts a trusted speak of control text; the spd-say runs up to and with it. Messages
        are handled in order, so whatever an earlier message started is in the log by then."""
        page.value(post_js(speak(control)))
        wait_for(lambda: SPOKEN(control) in self.recorder.args(), 30, "the control speech")
        return self.recorder.args()

    def test_ping_answered_only_with_native_speech(self):
        with self.bridged_shell("bridge-ping-native") as (_, page, __):
            origin = page.value("return location.origin;")
            self.assertEqual(self.pongs(page, PING), [origin])
            self.assertEqual(self.pongs(page, PING), [origin])
        with self.bridged_shell("bridge-ping-no-native", speech=False) as (_, page, __):
            self.assertEqual(self.pongs(page, PING), [])

    def test_speak_and_stop_by_origin(self):
        trusted = "x." + platform_domain()
        with self.bridged_shell("bridge-origins") as (_, page, __):
            page.value(post_js(speak("from the page")))
            wait_for(lambda: self.recorder.args() == [["-C"], SPOKEN("from the page")], 30, "the speech")
            page.value(post_js(speak("with options", lang="en-US", rate=1.5)))
            wait_for(lambda: ["-r", "50", "-l", "en", "--", "with options"] in self.recorder.args(),
                     30, "the speech with options")
            cases = [
                # (what, frame host or None for the page itself, message, its spd-say runs)
                ("speak from an untrusted origin", foreign_host(), speak("evil"), []),
                ("stop from an untrusted origin", foreign_host(), STOP, []),
                ("speak from a subdomain of the platform", trusted, speak("friend"),
                 [["-C"], SPOKEN("friend")]),
                ("stop from a subdomain of the platform", trusted, STOP, [["-C"]]),
                ("stop from the page", None, STOP, [["-C"]]),
                ("type in other letter case", None, {"type": "vemso.tts.Speak", "text": "case"}, []),
                ("type in capitals", None, {"type": "VEMSO.TTS.SPEAK", "text": "caps"}, []),
            ]
            for number, (what, host, message, runs) in enumerate(cases):
                with self.subTest(what):
                    self.recorder.clear()
                    if host:
                        self.assertEqual(self.from_frame(page, host, message, f"case{number}"),
                                         f"https://{host}")
                    else:
                        page.value(post_js(message))
                    self.assertEqual(self.spoken_then(page, f"control {number}"),
                                     runs + [["-C"], SPOKEN(f"control {number}")])
            # A ping whose type differs in case is no ping: only the real one is answered.
            self.assertEqual(len(self.pongs(page, {"type": "vemso.tts.PING"}, PING)), 1)

    def test_stop_before_any_probe_calls_nothing(self):
        with self.bridged_shell("bridge-stop-first") as (_, page, __):
            page.value(post_js(STOP))
            self.assertEqual(self.spoken_then(page, "after stop"), [["-C"], SPOKEN("after stop")])

    def test_speak_right_after_the_first_ping_is_dropped(self):
        with self.bridged_shell("bridge-ping-then-speak") as (_, page, __):
            # The speak is probed while the ping's probe still waits: that answers false.
            self.assertEqual(len(self.pongs(page, PING, speak("too soon"))), 1)
            self.assertEqual(self.spoken_then(page, "later"), [["-C"], SPOKEN("later")])

    def test_messages_of_any_shape_are_ignored(self):
        odd = [None, "vemso.tts.speak", 5, [], {}, {"type": 5}, {"type": None},
               {"type": "vemso.tts."}, {"type": "vemso.tts.unknown"}, {"type": "vemso.tts.speak"},
               {"type": "vemso.tts.speak", "text": 5}, {"type": "vemso.tts.speak", "text": {"a": 1}},
               {"type": "vemso.tts.speak", "text": "   "}, {"type": "vemso.tts.pong"}]
        with self.bridged_shell("bridge-odd-messages") as (_, page, __):
            page.value(post_js(*odd))
            # A rate that is no number and a language that is no text take the defaults.
            page.value(post_js(speak("defaults", rate="1.5", lang=5)))
            self.assertEqual(self.spoken_then(page, "end"),
                             [["-C"], SPOKEN("defaults"), ["-C"], SPOKEN("end")])
            self.assertEqual([r for r in self.standin.reports() if r["data"].get("page") == "error"], [])


if __name__ == "__main__":
    main()
