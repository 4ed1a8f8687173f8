"""The main window's calls follow the page it shows: refused on a foreign page, admitted
again once it is back on the panel page."""

from command_cases import (GATE_CALLS, OWN_PAGE, PAGES, REFUSED, gate_answers, origin,
                           panel_url, probe_url, report_of)
from harness import ShellTestCase, foreign_host, main


class Navigation(ShellTestCase):
    pages_dir = PAGES

    def test_away_and_back(self):
        back = panel_url(tag="back", calls=GATE_CALLS)
        away = probe_url(origin(foreign_host()), tag="away", calls=GATE_CALLS, next=back)
        start = panel_url(tag="before", calls=GATE_CALLS, next=away)
        with self.shell("commands-navigation", [start]):
            for tag, kind in (("before", OWN_PAGE), ("away", REFUSED), ("back", OWN_PAGE)):
                with self.subTest(tag):
                    seen = self.standin.wait_report(report_of("probe", tag), 60)["data"]
                    self.assertEqual(seen["results"], gate_answers(kind))


if __name__ == "__main__":
    main()
