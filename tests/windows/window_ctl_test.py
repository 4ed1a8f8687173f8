"""vemso_window_ctl in the real engine: real windows under a real window manager, seen from
the calling page (the core window queries) and from the X server."""

from driven import (DrivenShellTestCase, active_window, is_report, page_view, same_window, settle,
                    windows_of, x_view, xdotool)
from harness import main, wait_for

NOT_MAXIMIZED = {"maximized": False, "fullscreen": False}


def argument_error(key):
    """The window shell's argument error: it names the key and the command."""
    return lambda reply: (reply[0] == "err" and f"`{key}`" in reply[1]
                          and "vemso_window_ctl" in reply[1])


class WindowControl(DrivenShellTestCase):

    def look(self, page, window, x_expected, page_expected, what):
        settle(lambda: x_view(self.display, window), x_expected, what + " (X server)")
        settle(lambda: page_view(page), page_expected, what + " (page)")

    def test_each_op_on_the_main_window(self):
        screen = (0, 0) + self.display.size
        # (what, arguments, what the X server shows, what the page's queries show), in turn
        steps = [
            ("size with no sizes", {"op": "size"},
             {**NOT_MAXIMIZED, "size": (1280, 800), "centred": True},
             {"is_maximized": False, "is_fullscreen": False, "size": (1280, 800)}),
            ("maximize", {"op": "maximize"},
             {"maximized": True}, {"is_maximized": True}),
            ("fullscreen while maximized", {"op": "fullscreen"},
             {"fullscreen": True, "geometry": screen}, {"is_fullscreen": True}),
            ("size leaves full screen and maximized first", {"op": "size", "width": 900, "height": 600},
             {**NOT_MAXIMIZED, "size": (900, 600), "centred": True},
             {"is_maximized": False, "is_fullscreen": False, "size": (900, 600)}),
            ("frameless", {"op": "frameless"}, {"framed": False}, {"is_decorated": False}),
            ("framed", {"op": "framed"}, {"framed": True}, {"is_decorated": True}),
            ("fullscreen", {"op": "fullscreen"},
             {"fullscreen": True, "geometry": screen}, {"is_fullscreen": True}),
        ]
        with self.driven_shell("window-ctl-each-op") as (shell, page, window):
            settle(lambda: x_view(self.display, window), {"maximized": True}, "the start")
            for what, args, x_expected, page_expected in steps:
                with self.subTest(what):
                    self.assertEqual(page.call("vemso_window_ctl", args), ("ok", None))
                    self.look(page, window, x_expected, page_expected, what)

    def test_bad_arguments_and_unknown_ops_change_nothing(self):
        cases = [
            ("width as text", {"op": "size", "width": "900"}, argument_error("width")),
            ("height as text", {"op": "fullscreen", "height": "1"}, argument_error("height")),
            ("close with a width as text", {"op": "close", "width": "100"}, argument_error("width")),
            ("op missing", {"width": 900}, argument_error("op")),
            ("op a number", {"op": 1}, argument_error("op")),
            ("capital letter", {"op": "Size"}, ("err", "vemso_window_ctl: unknown op")),
            ("trailing blank", {"op": "size "}, ("err", "vemso_window_ctl: unknown op")),
            ("empty op", {"op": ""}, ("err", "vemso_window_ctl: unknown op")),
            ("no minimize op", {"op": "minimize"}, ("err", "vemso_window_ctl: unknown op")),
        ]
        with self.driven_shell("window-ctl-bad-arguments") as (shell, page, window):
            start = settle(lambda: x_view(self.display, window), {"maximized": True}, "the start")
            for what, args, expected in cases:
                with self.subTest(what):
                    reply = page.call("vemso_window_ctl", args)
                    self.assertTrue(expected(reply) if callable(expected) else reply == expected, reply)
            # One more op, after all the refused ones: the window manager acts on a window's
            # requests in order, so by the time this one shows, any earlier one would have.
            self.assertEqual(page.call("vemso_window_ctl", {"op": "frameless"}), ("ok", None))
            after = settle(lambda: x_view(self.display, window), {"framed": False}, "the control op")
            # Still maximized, never resized, never closed (losing its frame only grows it).
            self.assertEqual((after["maximized"], after["fullscreen"], after["size"][0]),
                             (True, False, start["size"][0]), (start, after))
            self.assertEqual(windows_of(self.display, shell.pid), [window])

    def test_size_limits(self):
        # A window the page opened has no minimum size of its own, so the op's limits show.
        cases = [
            ("too narrow and too tall", {"width": 100, "height": 5000}, (320, 4320)),
            ("at the lowest", {"width": 320, "height": 240}, (320, 240)),
            # A fraction passes the limits; the engine draws whole pixels.
            ("a fraction above the lowest", {"width": 320.5, "height": 240}, lambda s: s[1] == 240
             and s[0] in (320, 321)),
            ("too wide and too low", {"width": 9000, "height": 100}, (7680, 240)),
            ("width only", {"width": 1000}, (1000, 800)),
            ("height only, as null width", {"width": None, "height": 500}, (1280, 500)),
            ("no sizes", {}, (1280, 800)),
        ]
        with self.driven_shell("window-ctl-size-limits") as (shell, main_page, _):
            page, window = self.open_driven(main_page, shell, "battle", "Battle", label="vemso-battle-1")
            for what, sizes, expected in cases:
                with self.subTest(what):
                    self.assertEqual(page.call("vemso_window_ctl", {"op": "size", **sizes}), ("ok", None))
                    self.look(page, window, {"size": expected, **NOT_MAXIMIZED}, {"size": expected}, what)

    def test_front_shows_and_focuses_a_hidden_window(self):
        with self.driven_shell("window-ctl-front-hidden") as (shell, page, window):
            other_page, other = self.open_driven(page, shell, "other", "Other", label="private-other")
            wait_for(lambda: same_window(active_window(self.display), other), 30, "the new window's focus")
            # The page calls "front" once it sees itself hidden and the test has looked.
            page.value("""
              document.addEventListener("visibilitychange", async function front() {
                if (document.visibilityState !== "hidden") return;
                document.removeEventListener("visibilitychange", front);
                await standinReport({page: "hidden-seen"});
                while (!(await fetch("/drive/main/go", {cache: "no-store"})).ok) {
                  await new Promise((r) => setTimeout(r, 100));
                }
                let result = "ok";
                try { await invoke("vemso_window_ctl", {op: "front"}); } catch (e) { result = String(e); }
                standinReport({page: "front-done", result});
              });""")
            xdotool(self.display, "windowminimize", window)
            self.standin.wait_report(is_report("hidden-seen"))
            settle(lambda: x_view(self.display, window), {"hidden": True, "viewable": False}, "minimized")
            self.standin.script("/drive/main/go", body="go")
            self.assertEqual(self.standin.wait_report(is_report("front-done"))["data"]["result"], "ok")
            settle(lambda: x_view(self.display, window), {"hidden": False, "viewable": True}, "shown")
            wait_for(lambda: same_window(active_window(self.display), window), 30, "the focus")
            settle(lambda: page_view(page), {"is_visible": True, "is_focused": True}, "front (page)")
            self.assertEqual(page_view(other_page)["is_focused"], False)

    def test_close(self):
        with self.driven_shell("window-ctl-close") as (shell, page, window):
            other_page, other = self.open_driven(page, shell, "other", "Other", label="vemso-battle-2")
            # Closing one of two windows: the program goes on.
            other_page.send('await invoke("vemso_window_ctl", {op: "close"});')
            wait_for(lambda: other not in windows_of(self.display, shell.pid), 30, "the window to close")
            self.assertEqual(page.window("title"), "Tarvo")
            self.assertIsNone(shell.process.poll())
            # Closing the only window ends the program as closing it by hand does.
            page.send('await invoke("vemso_window_ctl", {op: "close"});')
            self.assertEqual(shell.wait_exit(30), 0, shell.stderr)


if __name__ == "__main__":
    main()
