"""The bridge script's launcher guard in the real engine: real navigations of a window, its
session storage and the referrer the engine gives a page. (The pure decision cases run under
node with the bridge script.)"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "windows"))

from driven import PAGES, DrivenShellTestCase, drive_address, is_report  # noqa: E402
from harness import main, panel_address, platform_host  # noqa: E402

SPEECH_PAGES = os.path.join(HERE, "pages")
ROOT = f"https://{platform_host()}/"
# A start address on a panel path of its own, so the guard is on in the main window.
START = drive_address("main", path="/app/drive/")


class LauncherGuard(DrivenShellTestCase):
    pages_dir = [SPEECH_PAGES, PAGES]

    def go(self, page, address, lands):
        """Moves the window to address and waits for its page to load at lands. The guard acts
        at document start, before a page's own scripts, so a page that loaded where it was sent
        and then answers a step from there was not sent on."""
        seen = {load["load"] for load in page.loads()}
        page.send(f"location.href = {json.dumps(address)};")  # its page is gone before it answers
        page.wait_load(lambda load: load["load"] not in seen and load["href"] == lands)
        if lands == address:
            self.assertEqual(page.value("return location.href;"), address)
            self.assertEqual([load["href"] for load in page.loads() if load["load"] not in seen], [address])

    def test_root_bounced_and_what_stays(self):
        api = f"https://{platform_host()}/api/x/"
        with self.driven_shell("guard-root-and-stays", START) as (_, page, __):
            cases = [
                # (what, address the window goes to, address it ends on)
                ("the root goes back to the start address", ROOT, START),
                ("the entry page goes back too", ROOT + "index.html", START),
                ("keep parameters stay", ROOT + "?auth=1&next=x", ROOT + "?auth=1&next=x"),
                # The last page was the launcher's root (with a keep parameter, so it stayed).
                ("a page opened from the root goes back", api, START),
                # The last page was the start page, no launcher page.
                ("a page opened from the panel stays", api, api),
            ]
            for what, address, lands in cases:
                with self.subTest(what):
                    self.go(page, address, lands)

    def test_at_most_three_bounces_in_a_row(self):
        with self.driven_shell("guard-bounce-limit", START) as (_, page, __):
            for bounce in range(3):
                with self.subTest(bounce=bounce + 1):
                    self.go(page, ROOT, START)
            self.go(page, ROOT, ROOT)
            counter = json.loads(page.value('return sessionStorage.getItem("vemso.scope.bounce");'))
            self.assertEqual(counter["n"], 3)
            # Once the last bounce is 15 s old, counting starts again (the stored time is
            # moved back instead of waiting).
            page.value('const c = JSON.parse(sessionStorage.getItem("vemso.scope.bounce"));'
                       'sessionStorage.setItem("vemso.scope.bounce", JSON.stringify({n: c.n, t: c.t - 15000}));')
            self.go(page, ROOT, START)
            counter = json.loads(page.value('return sessionStorage.getItem("vemso.scope.bounce");'))
            self.assertEqual(counter["n"], 1)

    def test_guard_off(self):
        cases = [
            ("browser-panel", drive_address("main", path="/app/browser/")),
            ("outside-app", drive_address("main")),
        ]
        for what, start in cases:
            with self.subTest(what), self.driven_shell(f"guard-off-{what}", start) as (_, page, __):
                self.go(page, ROOT, ROOT)

    def test_opened_window_goes_back_to_the_panel_address(self):
        with self.driven_shell("guard-opened-window", START) as (shell, page, __):
            other, _ = self.open_driven(page, shell, "other", "Other", label="vemso-battle-1")
            other.send(f"location.href = {json.dumps(ROOT)};")
            panel = self.standin.wait_report(is_report("panel"))["data"]
            self.assertEqual(panel["href"], panel_address())


if __name__ == "__main__":
    main()
