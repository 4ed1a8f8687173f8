"""The main web view's permission policy, driven from pages the main window shows."""

import os

from harness import (ShellTestCase, foreign_host, main, platform_host, subsite_host)

ALLOWED = {"camera": "allowed", "microphone": "allowed", "location": "allowed",
           "notification": "denied"}
DENIED = dict.fromkeys(ALLOWED, "denied")


def probe(host):
    return f"https://{host}/perm/"


class PermissionPolicy(ShellTestCase):
    pages_dir = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")

    # (case, start address, address the probe runs on, decisions it must observe).
    # Only the page's host counts; the start address must be on the panel host, so the probe
    # on another host is reached by the page navigating there.
    CASES = [
        ("panel-host", probe(platform_host()), probe(platform_host()), ALLOWED),
        ("panel-host-other-port", f"https://{platform_host()}:8443/perm/",
         f"https://{platform_host()}:8443/perm/", ALLOWED),
        ("subsite-host", probe(platform_host()) + "?go=" + probe(subsite_host()),
         probe(subsite_host()), DENIED),
        ("foreign-host", probe(platform_host()) + "?go=" + probe(foreign_host()),
         probe(foreign_host()), DENIED),
    ]

    def test_decisions_by_page_host(self):
        for name, start, runs_on, expected in self.CASES:
            with self.subTest(name), self.shell(f"permissions-{name}", [start]) as shell:
                ready = self.wait_page("perm-ready")
                self.assertEqual(ready["href"], runs_on)
                self.display.click(shell.window())
                seen = self.wait_page("perm")
                self.assertEqual({k: seen[k] for k in expected}, expected)


if __name__ == "__main__":
    main()
