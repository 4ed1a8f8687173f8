"""Default start: the panel page in a maximized main window, with the globals the shell sets."""

from harness import ShellTestCase, main, panel_address, wait_for

PANEL = panel_address()
ENGLISH, PERSIAN = "Tarvo", "کارگاه تارو"
# Characters the script-string quoting must escape; the page must get them back unchanged.
QUOTED = PANEL + '&q="a\\b'
UNPRINTABLE = PANEL + "&q=\u00a0\u2028\u0301\t'x"


class Startup(ShellTestCase):
    # (case, arguments, environment, __VS_PANEL_URL, __VS_BOOT_LANG, window title)
    CASES = [
        ("default", [], {}, PANEL, "", ENGLISH),
        ("persian-locale", [], {"LANG": "fa_IR.UTF-8"}, PANEL, "fa", PERSIAN),
        ("c-locale-before-persian", [], {"LC_ALL": "C.UTF-8", "LANG": "fa_IR.UTF-8"},
         PANEL, "fa", ENGLISH),
        ("upper-case-language", [], {"LANG": "EN_us"}, PANEL, "en", ENGLISH),
        ("posix-locale", [], {"LANG": "POSIX"}, PANEL, "", ENGLISH),
        ("quote-and-backslash", [QUOTED], {}, QUOTED, "", ENGLISH),
        ("unprintable-characters", [UNPRINTABLE], {}, UNPRINTABLE, "", ENGLISH),
    ]

    def test_main_window_and_page_globals(self):
        for name, args, env, panel_url, boot_lang, title in self.CASES:
            with self.subTest(name), self.shell(f"startup-{name}", args, env) as shell:
                seen = self.wait_page("panel")
                # The page sees the start address as typed; the bridge script that follows
                # the two globals in the same script ran, so the quoting kept it valid.
                self.assertEqual((seen["panel_url"], seen["boot_lang"], seen["desktop"]),
                                 (panel_url, boot_lang, True))
                if not args:
                    self.assertEqual(seen["href"], PANEL)
                window = shell.window()
                self.assertEqual(self.display.title(window), title)
                wait_for(lambda: self.display.is_maximized(window), 10,
                         f"a maximized window; _NET_WM_STATE is {self.display.state(window)}")


if __name__ == "__main__":
    main()
