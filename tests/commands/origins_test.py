"""The main window's calls judged by the origin of the page it shows."""

from command_cases import (ADMITTED, GATE_CALLS, PAGES, REFUSED, gate_answers, origin,
                           panel_url, probe_url, report_of)
from harness import (ShellTestCase, foreign_host, main, platform_domain, platform_host,
                     subsite_host)


class CallerOrigins(ShellTestCase):
    pages_dir = PAGES

    # (case, origin of the page that calls, how its calls are taken)
    CASES = [
        ("foreign-host", origin(foreign_host()), REFUSED),
        ("panel-host-over-http", origin(platform_host(), "http"), REFUSED),
        ("panel-host-port-8443", origin(platform_host(), port=8443), REFUSED),
        ("bare-domain", origin(platform_domain()), REFUSED),
        ("deep-subdomain", origin("a.b." + platform_domain()), ADMITTED),
        ("subsite", origin(subsite_host()), ADMITTED),
    ]

    def test_calls_by_page_origin(self):
        for name, page_origin, kind in self.CASES:
            # The start address must be on the panel host; the panel page moves on at once.
            start = panel_url(go=probe_url(page_origin, tag=name, calls=GATE_CALLS))
            with self.subTest(name), self.shell(f"commands-origin-{name}", [start]):
                report = self.standin.wait_report(report_of("probe", name), 60)
                self.assertEqual(report["origin"], page_origin)
                self.assertEqual(report["data"]["results"], gate_answers(kind))


if __name__ == "__main__":
    main()
