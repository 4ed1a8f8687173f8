"""vemso_open_window and vemso_open_app_window in the real engine: the windows and processes
they open, the labels those windows get and what those labels may call."""

import os
import signal

from driven import (DrivenShellTestCase, Driven, MAIN_TITLE, active_window, drive_address,
                    is_report, page_view, same_window, settle, window_titled, windows_of, x_view)
from harness import Display, StandIn, foreign_host, main, panel_address, platform_host, wait_for
from speech_recorder import SpeechRecorder

HOST = platform_host()
PERSIAN_TITLE = "\u0648\u0645\u0633\u0648"


def refused(command):
    return ("err", f"Command {command} not allowed by ACL")


def title_of(page, label):
    """The title of the open window labelled label, asked from page; its error when none is."""
    return page.call("plugin:window|title", {"label": label})


class OpenWindow(DrivenShellTestCase):

    def test_label_rule(self):
        sixty = "abcdefghij" * 6
        # (label given, label the window is found under, title it keeps), in turn; a label
        # already open brings that window to the front and keeps its first title.
        cases = [
            ("My Game!", "MyGame", "first"),
            ("!?., ;:", "vemso-game", "punctuation"),
            ("\u0628\u0627\u0632\u06cc", "vemso-game", "punctuation"),  # Persian only
            ("", "vemso-game", "punctuation"),
            (None, "vemso-game", "punctuation"),
            (sixty, sixty[:48], "sixty"),
            (sixty[:48] + "zzz", sixty[:48], "sixty"),
        ]
        with self.driven_shell("open-window-labels") as (shell, page, _):
            for number, (label, found_under, title) in enumerate(cases):
                with self.subTest(label):
                    args = {"url": drive_address(f"w{number}"), "title": title}
                    if label is not None:
                        args["label"] = label
                    self.assertEqual(page.call("vemso_open_window", args), ("ok", None))
                    wait_for(lambda: title_of(page, found_under) == ("ok", title), 30,
                             f"the window labelled {found_under}")
            self.assertEqual(title_of(page, sixty)[0], "err")
            # main, MyGame, vemso-game and the 48 letters: four windows, no more.
            self.assertEqual(len(windows_of(self.display, shell.pid)), 4)

    def test_open_label_is_brought_to_the_front_untouched(self):
        with self.driven_shell("open-window-open-label") as (shell, page, main_window):
            load = page.loads()[-1]["load"]
            game_page, game = self.open_driven(page, shell, "game", "Game")
            wait_for(lambda: same_window(active_window(self.display), game), 30, "the new window's focus")
            # "main" names the main window: it comes to the front and goes nowhere.
            reply = page.call("vemso_open_window", {"url": drive_address("elsewhere"), "label": "main",
                                                    "title": "T", "width": 500, "height": 400})
            self.assertEqual(reply, ("ok", None))
            wait_for(lambda: same_window(active_window(self.display), main_window), 30, "main's focus")
            size = x_view(self.display, main_window)["size"]
            # Opening "vemso-game" again: the open game window comes to the front, on its page.
            reply = page.call("vemso_open_window", {"url": drive_address("again"), "title": "Again"})
            self.assertEqual(reply, ("ok", None))
            wait_for(lambda: same_window(active_window(self.display), game), 30, "the game's focus")
            self.assertEqual(self.display.title(game), "Game")
            self.assertEqual([l["load"] for l in page.loads()], [load])
            self.assertEqual(len(game_page.loads()), 1)
            self.assertEqual(x_view(self.display, main_window)["size"], size)
            self.assertEqual(page.window("title"), MAIN_TITLE)
            asked = {r["query"] for r in self.standin.requests() if r["path"] == "/drive/"}
            self.assertEqual(asked, {"ch=main", "ch=game"})
            self.assertEqual(len(windows_of(self.display, shell.pid)), 2)

    def test_addresses_refused(self):
        cases = [
            ("vemso_open_window", "/app/x", "vemso_open_window: bad address"),
            ("vemso_open_window", "not an address", "vemso_open_window: bad address"),
            ("vemso_open_window", f"http://{HOST}/drive/", "vemso_open_window: foreign host refused"),
            ("vemso_open_window", f"https://{foreign_host()}/drive/", "vemso_open_window: foreign host refused"),
            ("vemso_open_window", f"https://x.{HOST}/drive/", "vemso_open_window: foreign host refused"),
            ("vemso_open_app_window", "/app/x", "bad address"),
            ("vemso_open_app_window", f"http://{HOST}/drive/", "foreign host refused"),
            ("vemso_open_app_window", f"https://{foreign_host()}/drive/", "foreign host refused"),
        ]
        with self.driven_shell("open-window-addresses") as (shell, page, _):
            for command, url, error in cases:
                with self.subTest(f"{command} {url}"):
                    self.assertEqual(page.call(command, {"url": url, "label": "vemso-battle-x"}), ("err", error))
            for command, args, key in [("vemso_open_window", {}, "url"),
                                       ("vemso_open_window", {"url": drive_address("a"), "width": "1"}, "width"),
                                       ("vemso_open_window", {"url": drive_address("a"), "label": 7}, "label"),
                                       ("vemso_open_window", {"url": drive_address("a"), "title": False}, "title"),
                                       ("vemso_open_app_window", {"url": 1}, "url")]:
                with self.subTest(f"{command} {args}"):
                    kind, text = page.call(command, args)
                    self.assertEqual(kind, "err")
                    self.assertIn(f"`{key}`", text)
                    self.assertIn(command, text)
            # Another port of the panel host is the panel host.
            other_port = f"https://{HOST}:8443/drive/?ch=port"
            self.assertEqual(page.call("vemso_open_window", {"url": other_port, "title": "Port"}), ("ok", None))
            self.assertEqual(Driven(self.standin, "port").wait_load()["href"], other_port)
            # Nothing else was opened, in this process or another.
            self.assertEqual(len(windows_of(self.display, shell.pid)), 2)
            self.assertEqual(len(self.display.windows()), 2)

    def test_opened_window_gets_the_panel_address_and_the_defaults(self):
        start = drive_address("main") + "&from=start"
        with self.driven_shell("open-window-panel-url", start) as (shell, page, _):
            self.assertEqual(page.loads()[0]["panel_url"], start)
            reply = page.call("vemso_open_window", {"url": drive_address("opened"), "label": "vemso-battle-1"})
            self.assertEqual(reply, ("ok", None))
            opened = Driven(self.standin, "opened").wait_load()
            self.assertEqual((opened["panel_url"], opened["boot_lang"], opened["desktop"]),
                             (panel_address(), None, True))
            window = window_titled(self.display, shell.pid, PERSIAN_TITLE)
            settle(lambda: x_view(self.display, window),
                   {"size": (1280, 800), "maximized": False, "fullscreen": False, "framed": True}, "opened")
            wait_for(lambda: same_window(active_window(self.display), window), 30, "its focus")
            # An empty title is a title.
            reply = page.call("vemso_open_window", {"url": drive_address("untitled"), "label": "private-x",
                                                    "title": ""})
            self.assertEqual(reply, ("ok", None))
            Driven(self.standin, "untitled").wait_load()
            self.assertEqual(title_of(page, "private-x"), ("ok", ""))

    def test_what_windows_of_each_label_may_call(self):
        recorder = SpeechRecorder()
        with self.driven_shell("open-window-access", env={"PATH": recorder.path_with()}) as (shell, page, _):
            for label in ("vemso-battle-1", "private-x"):
                with self.subTest(label):
                    other, _ = self.open_driven(page, shell, label, label, label=label)
                    # Admitted by the access list, but not the application's own page.
                    self.assertEqual(other.window("title"), label)
                    self.assertEqual(other.call("vemso_app_ready"), ("err", "ready: not the application's own page"))
                    self.assertEqual(other.call("vemso_gate_show"), ("err", "gate: not the application's own page"))
                    self.assertEqual(other.call("tts_available"), ("ok", True))
                    self.assertEqual(ping(other), "pong")
            game, _ = self.open_driven(page, shell, "game", "Game")
            for command, args in [("vemso_window_ctl", {"op": "size"}), ("plugin:window|title", {}),
                                  ("tts_available", {}), ("vemso_app_ready", {}),
                                  ("vemso_open_window", {"url": drive_address("g2")})]:
                with self.subTest(f"vemso-game: {command}"):
                    self.assertEqual(game.call(command, args), refused(command))
            self.assertEqual(ping(game), "no pong")
            self.assertEqual(len(windows_of(self.display, shell.pid)), 4)


def ping(page):
    """"pong" when the page's bridge answers a ping, else "no pong"."""
    return page.value(PING_JS)


# The bridge listens ahead of the page, so once the page has seen its own ping the bridge has
# asked the shell; the page then asks too and gives the bridge's answer a second more.
PING_JS = """
  const from = driveMessages.length;
  const marker = Math.random();
  window.postMessage({type: "vemso.tts.ping", marker}, "*");
  await nextMessage((m) => m.data && m.data.marker === marker, from);
  const pong = nextMessage((m) => m.data && m.data.type === "vemso.tts.pong", from).then(() => "pong");
  const late = invoke("tts_available").catch(() => null)
      .then(() => new Promise((r) => setTimeout(() => r("no pong"), 1000)));
  return await Promise.race([pong, late]);
"""


class NewWindowSizes(DrivenShellTestCase):
    """On a screen larger than the largest window, so the window manager cuts nothing."""

    @classmethod
    def setUpClass(cls):
        cls.standin = StandIn(cls.pages_dir)
        cls.display = Display("7700x4400")

    def test_size_limits(self):
        cases = [
            ("too narrow and too tall", {"width": 100, "height": 10000}, (480, 4320)),
            ("no sizes", {}, (1280, 800)),
            ("at the lowest", {"width": 480, "height": 360}, (480, 360)),
            ("too wide and too low", {"width": 9000, "height": 1}, (7680, 360)),
        ]
        with self.driven_shell("open-window-sizes") as (shell, page, _):
            for number, (what, sizes, expected) in enumerate(cases):
                with self.subTest(what):
                    title = f"sized {number}"
                    reply = page.call("vemso_open_window", {"url": drive_address(f"s{number}"), "title": title,
                                                            "label": f"private-{number}", **sizes})
                    self.assertEqual(reply, ("ok", None))
                    window = window_titled(self.display, shell.pid, title)
                    settle(lambda: x_view(self.display, window), {"size": expected}, what)
                    opened = Driven(self.standin, f"s{number}")
                    opened.wait_load()
                    settle(lambda: page_view(opened), {"size": expected}, what + " (page)")


class FurtherInstance(DrivenShellTestCase):

    def test_open_app_window_starts_another_process(self):
        with self.driven_shell("open-app-window") as (shell, page, window):
            address = f"https://{HOST.upper()}:443/drive/?ch=second"
            normalised = f"https://{HOST}/drive/?ch=second"
            step = page.run(f'return await invoke("vemso_open_app_window", {{url: {address!r}}});')
            self.assertEqual((step["ok"], step["value"]), (True, None))
            answered = self.standin.wait_report(is_report("drive-step", id=step["id"]))["time"]
            second = Driven(self.standin, "second").wait_load()
            self.assertEqual(second["href"], normalised)
            # The new process asked the platform for its page after the first had its answer.
            asked = self.standin.wait_request(lambda r: r["query"] == "ch=second")["time"]
            self.assertLess(answered, asked)

            def second_window():
                return next((w for w in self.display.windows()
                             if self.display.prop(w, "_NET_WM_PID") not in (None, str(shell.pid))), None)
            other = wait_for(second_window, 60, "the second process's window")
            pid = int(self.display.prop(other, "_NET_WM_PID"))
            try:
                self.assertEqual(self.display.title(other), MAIN_TITLE)
                self.assertEqual(second["panel_url"], normalised)
                self.assertTrue(self.display.is_maximized(other))
                self.assertEqual(windows_of(self.display, shell.pid), [window])
            finally:
                os.kill(pid, signal.SIGTERM)


if __name__ == "__main__":
    main()
