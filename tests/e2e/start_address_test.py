"""Start addresses: accepted ones open as given, refused ones silently open the panel address,
and one that does not begin with "http" opens the blank embedded page."""

import subprocess

from harness import (ShellTestCase, foreign_host, main, panel_address, platform_host,
                     subsite_host, wait_for)

PANEL = panel_address()
HOST = platform_host()
OTHER_PATH = "/app/other"
PANEL_PAGE = "app/tarvo-quill/index.html"  # the stand-in's panel page, served at OTHER_PATH too


class StartAddress(ShellTestCase):
    # (case, first argument, accepted)
    CASES = [
        ("other-path", f"https://{HOST}{OTHER_PATH}?x=1", True),
        ("other-port", f"https://{HOST}:8443{OTHER_PATH}", True),
        ("refused-http", f"http://{HOST}{OTHER_PATH}", False),
        ("refused-foreign-host", f"https://{foreign_host()}{OTHER_PATH}", False),
        ("refused-subsite-host", f"https://{subsite_host()}{OTHER_PATH}", False),
        ("refused-help", "--help", False),
    ]

    def test_accepted_and_refused(self):
        for name, argument, accepted in self.CASES:
            with self.subTest(name), self.shell(f"start-address-{name}", [argument],
                                                serve={OTHER_PATH: PANEL_PAGE}) as shell:
                seen = self.wait_page("panel")
                start_url = argument if accepted else PANEL
                self.assertEqual((seen["href"], seen["panel_url"]), (start_url, start_url))
                self.assertEqual(self.display.title(shell.window()), "Tarvo")
                if not accepted:  # silently: nothing about the argument, no usage text
                    output = shell.stdout + shell.stderr
                    self.assertNotIn(argument, output)
                    self.assertNotIn("usage", output.lower())

    def test_address_not_beginning_with_http_opens_the_blank_local_page(self):
        # Start-up compares the parsed, lower-cased scheme and accepts this; the window's
        # first page is then the embedded page, since the text does not begin with "http".
        argument = f"HTTPS://{HOST}{OTHER_PATH}"
        with self.shell("start-address-upper-case-scheme", [argument],
                        inspector_port=9222) as shell:
            window = shell.window()
            page = wait_for(lambda: next((p for p in shell.inspected_pages()
                                          if p["url"] not in ("", "about:blank")), None),
                            60, "the main web view's page")
            self.assertFalse(page["url"].lower().startswith("http"), page)
            self.assertEqual(page["title"], "")
            self.assertEqual([r for r in self.standin.requests() if r["path"] == OTHER_PATH],
                             [])
            self.assertEqual(self.display.title(window), "Tarvo")
            self.assertEqual(self.client_area_colours(window), 1)  # blank

    def client_area_colours(self, window):
        x, y, width, height = self.display.geometry(window)
        picture = self.display.screenshot("start-address-upper-case-scheme")
        out = subprocess.run(["convert", picture, "-crop", f"{width}x{height}+{x}+{y}",
                              "+repage", "-format", "%k", "info:"],
                             capture_output=True, text=True, check=True, timeout=30)
        return int(out.stdout)


if __name__ == "__main__":
    main()
