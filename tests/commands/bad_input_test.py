"""Malformed requests on the command channel, made by hand by a page: each gets a clear error
reply, nothing is run and the shell goes on answering."""

from command_cases import PAGES, answered, page_url, panel_url, platform_origin, report_of
from harness import ShellTestCase, main

EMIT = "plugin:event|emit"
INVALID_KEY = (403, "invalid invoke key")

# case -> (status, reply text) as the page read them
EXPECTED = {
    "body not JSON": (400, f"command {EMIT}: the arguments are not valid JSON"),
    "body JSON but not an object":
        (400, f"invalid argument `event` of command {EMIT}: missing required key"),
    "body over the limit": (400, f"command {EMIT}: the request body is too large"),
    "raw body": (400, f"invalid argument `event` of command {EMIT}: "
                      "the call carries a raw body, not JSON arguments"),
    "no key": INVALID_KEY,
    "empty key": INVALID_KEY,
    "wrong key": INVALID_KEY,
    "key one longer": INVALID_KEY,
    "key under another name": INVALID_KEY,
    "no command name": (400, "missing command name"),
    "command name with a NUL": (400, "missing command name"),
    # An address that does not parse has no key that could be checked.
    "command name badly escaped": INVALID_KEY,
    "GET instead of POST": (405, "command calls are POST requests"),
}


class BadInput(ShellTestCase):
    pages_dir = PAGES

    def test_malformed_requests(self):
        start = panel_url(go=page_url(platform_origin(), "bad.html"))
        with self.shell("commands-bad-input", [start]) as shell:
            seen = self.standin.wait_report(report_of("bad-input"), 120)["data"]
            self.assertNotIn("error", seen)
            for name, (status, text) in EXPECTED.items():
                with self.subTest(name):
                    self.assertEqual(seen["cases"][name], {"status": status, "text": text})
            self.assertEqual(seen["ran"], [], "a malformed request was run")
            self.assertEqual(seen["done"], ["done"])
            self.assertEqual(seen["after"], answered("vemso_app_ready", None))
            self.assertIsNone(shell.process.poll(), "the shell ended")


if __name__ == "__main__":
    main()
