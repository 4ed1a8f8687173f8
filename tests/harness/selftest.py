"""Checks the hermetic namespace, the stand-in platform and the display the e2e tests stand on."""

import os
import ssl
import subprocess
import time
import urllib.error
import urllib.request

from harness import (Display, StandInTestCase, foreign_host, main, platform_domain,
                     platform_host, subsite_host)


def fetch(url, data=None, method=None, headers=None):
    """(status, headers, body, seconds to the status line, seconds to the end of the body)."""
    request = urllib.request.Request(url, data=data, method=method, headers=headers or {})
    start = time.monotonic()
    try:
        reply = urllib.request.urlopen(request, context=ssl.create_default_context(), timeout=20)
    except urllib.error.HTTPError as error:
        reply = error
    head_time = time.monotonic() - start
    body = reply.read()
    return reply.status, reply.headers, body, head_time, time.monotonic() - start


class HarnessSelfTest(StandInTestCase):
    def test_every_host_is_served_with_a_trusted_certificate(self):
        hosts = [platform_host(), platform_domain(), subsite_host(), "a.b." + platform_domain(),
                 "x." + platform_domain(), foreign_host()]
        for host in hosts:
            with self.subTest(host=host):
                # curl (OpenSSL) and Python both verify against the system bundle, nothing else.
                out = subprocess.run(
                    ["curl", "-sS", "--fail", f"https://{host}/app/tarvo-quill"],
                    capture_output=True, text=True, timeout=30)
                self.assertEqual(out.returncode, 0, out.stderr)
                self.assertIn("Stand-in panel", out.stdout)
                status, _, body, _, _ = fetch(f"https://{host}/app/tarvo-quill")
                self.assertEqual(status, 200)
                self.assertIn(b"standinReport", body)

    def test_other_scheme_and_port(self):
        for url in (f"https://{platform_host()}:8443/app/tarvo-quill",
                    f"http://{platform_host()}/app/tarvo-quill"):
            with self.subTest(url=url):
                self.assertEqual(fetch(url)[0], 200)
        self.assertEqual(fetch(f"https://{platform_host()}/no/such/page")[0], 404)

    def test_requests_are_recorded_with_exact_bytes(self):
        body = bytes(range(256)) + b"\x00\xff\xfe tail"
        status, _, _, _, _ = fetch(f"https://{platform_host()}:8443/api/echo?a=1&b=%22",
                                   data=body, method="POST",
                                   headers={"X-Probe": "one", "Content-Type": "application/x-raw"})
        self.assertEqual(status, 404)
        (request,) = self.standin.requests()
        self.assertEqual((request["method"], request["scheme"], request["port"]),
                         ("POST", "https", 8443))
        self.assertEqual(request["host"], f"{platform_host()}:8443")
        self.assertEqual((request["path"], request["query"]), ("/api/echo", "a=1&b=%22"))
        self.assertEqual(request["body"], body)
        self.assertIn(["X-Probe", "one"], request["headers"])
        self.standin.reset()
        chunked = subprocess.run(
            ["curl", "-sS", "-o", "/dev/null", "-H", "Transfer-Encoding: chunked",
             "--data-binary", "@-", f"https://{platform_host()}/api/chunked"],
            input=body, capture_output=True, timeout=30)
        self.assertEqual(chunked.returncode, 0, chunked.stderr)
        self.assertEqual(self.standin.wait_request()["body"], body)

    def test_scripted_replies_queue_and_delay(self):
        self.standin.script("/api/sso/ticket", method="POST", status=201,
                            headers={"Content-Type": "application/json"}, body='{"n":1}',
                            head_delay_ms=400, times=1)
        self.standin.script("/api/sso/ticket", method="POST", body_b64="AAEC",
                            body_delay_ms=400, body_split=1, times=1)
        url = f"https://{foreign_host()}/api/sso/ticket"
        status, headers, body, head_time, _ = fetch(url, data=b"{}")
        self.assertEqual((status, body, headers["Content-Type"]), (201, b'{"n":1}',
                                                                   "application/json"))
        self.assertGreaterEqual(head_time, 0.4)
        status, _, body, head_time, total_time = fetch(url, data=b"{}")
        self.assertEqual((status, body), (200, b"\x00\x01\x02"))
        self.assertGreaterEqual(total_time - head_time, 0.3)
        self.assertEqual(fetch(url, data=b"{}")[0], 404)  # the queue is used up
        self.assertEqual(fetch(f"https://{platform_host()}/api/sso/ticket")[0], 404)  # GET

    def test_reports_carry_host_and_origin(self):
        origin = f"https://{foreign_host()}"
        fetch(f"https://{platform_host()}/__standin/report", data=b'{"seen":"x"}',
              method="POST", headers={"Origin": origin})
        report = self.standin.wait_report(lambda r: r["data"] == {"seen": "x"}, timeout=5)
        self.assertEqual((report["host"], report["origin"]), (platform_host(), origin))
        self.assertEqual(self.standin.requests(), [])  # control endpoints are not recorded
        _, headers, _, _, _ = fetch(f"https://{platform_host()}/__standin/report",
                                    method="OPTIONS", headers={"Origin": origin})
        self.assertEqual(headers["Access-Control-Allow-Origin"], origin)
        self.standin.reset()
        self.assertEqual(self.standin.reports(), [])

    def test_display_with_window_manager_and_screenshot(self):
        with Display() as display:
            path = display.screenshot("harness-selftest")
            with open(path, "rb") as f:
                self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")
            self.assertEqual(display.windows(), [])
            wm_name = subprocess.run(["wmctrl", "-m"], env=display.env, capture_output=True,
                                     text=True, timeout=20).stdout
            self.assertIn("Openbox", wm_name)


if __name__ == "__main__":
    main()
