"""The main window on the panel page: the page-gate commands, refusals and events."""

from command_cases import (GATE_CALLS, OWN_PAGE, PAGES, TITLE, gate_answers, page_url,
                           panel_url, platform_origin, report_of)
from harness import ShellTestCase, main


class PanelPage(ShellTestCase):
    pages_dir = PAGES

    def test_gate_commands_and_refusals(self):
        with self.shell("commands-panel-gate", [panel_url(tag="panel", calls=GATE_CALLS)]) as shell:
            seen = self.standin.wait_report(report_of("probe", "panel"), 60)["data"]
            self.assertEqual(seen["results"], gate_answers(OWN_PAGE))
            window = shell.window()  # waits until the window is mapped: shown
            # The refused setter changed nothing.
            self.assertEqual(self.display.title(window), TITLE)

    def test_emitted_event_reaches_the_listener(self):
        start = panel_url(go=page_url(platform_origin(), "events.html"))
        with self.shell("commands-panel-events", [start]):
            seen = self.standin.wait_report(report_of("events"), 60)["data"]
            self.assertNotIn("error", seen)
            self.assertEqual([s["ok"] for s in seen["steps"]], [True] * 5, seen["steps"])
            self.assertEqual(seen["helper"], {"name": "event.emit", "ok": True, "value": None})
            received = seen["received"]
            self.assertEqual([(e["event"], e["payload"]) for e in received["test"]],
                             [("cmd-test", {"n": 1}), ("cmd-test", {"n": 2})])
            self.assertEqual([(e["event"], e["payload"]) for e in received["sentinel"]],
                             [("cmd-sentinel", {"n": 6})])


if __name__ == "__main__":
    main()
