"""The platform sign-in client against the stand-in platform, over real TLS to the platform host.

Runs inside tests/harness/hermetic.sh. Each call is made by signin_test_tool, which prints the
outcome as one JSON line; the stand-in records the exact bytes of every request.
"""

import json
import os
import subprocess
import unittest

from harness import StandIn, platform_host

TOOL = os.environ["SIGNIN_TEST_TOOL"]
USER_AGENT = "VemsoDesktop-Signin/0.1.0"
TICKET_16 = "T" * 15 + "~"


def tool(*args):
    result = subprocess.run([TOOL, *args], capture_output=True, timeout=60)
    if result.returncode != 0:
        raise AssertionError(f"signin_test_tool {args[0]} failed: {result.stderr!r}")
    return json.loads(result.stdout)


def header(request, name):
    values = [v for k, v in request["headers"] if k.lower() == name.lower()]
    return values[0] if len(values) == 1 else (values or None)


class NoPlatform(unittest.TestCase):
    """Nothing listens for the platform host: every call is Failed."""

    def test_unreachable_platform(self):
        for call in ("mint", "exchange", "refresh"):
            with self.subTest(call=call):
                self.assertEqual(tool(call, TICKET_16), {"error": "Failed"})
        self.assertEqual(tool("logout", TICKET_16), {"done": True})


class SigninClient(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.standin = StandIn()

    @classmethod
    def tearDownClass(cls):
        cls.standin.stop()

    def setUp(self):
        self.standin.reset()

    def reply(self, path, status=200, body="", **options):
        self.standin.script(path, method="POST", status=status,
                            headers={"Content-Type": "application/json"}, body=body, **options)

    def only_request(self):
        requests = self.standin.requests()
        self.assertEqual(len(requests), 1, requests)
        return requests[0]

    def assert_common_request(self, request, path, body):
        self.assertEqual(request["method"], "POST")
        self.assertEqual(request["scheme"], "https")
        self.assertEqual(request["host"], platform_host())
        self.assertEqual(request["path"], path)
        self.assertEqual(request["query"], "")
        self.assertEqual(request["body"], body)
        self.assertEqual(header(request, "Content-Type"), "application/json")
        self.assertEqual(header(request, "Content-Length"), str(len(body)))
        self.assertEqual(header(request, "User-Agent"), USER_AGENT)
        self.assertIsNone(header(request, "Cookie"))
        self.assertIsNone(header(request, "Expect"))

    def test_mint_request_bytes_and_bearer_token(self):
        token = "eyJ.abc-DEF_123~+/="
        self.reply("/api/sso/ticket", body=json.dumps({"ticket": TICKET_16}))
        self.assertEqual(tool("mint", token), {"ticket": TICKET_16})
        request = self.only_request()
        self.assert_common_request(request, "/api/sso/ticket", b'{"panel":"ulvo-desktop"}')
        self.assertEqual(header(request, "Authorization"), "Bearer " + token)

    def test_mint_replies(self):
        cases = [
            ("ticket of 16 bytes", 200, json.dumps({"ticket": TICKET_16}), {"ticket": TICKET_16}),
            ("ticket of 15 bytes", 200, json.dumps({"ticket": "T" * 15}), {"error": "BadReply"}),
            ("ticket of 16 bytes, 8 characters", 200, '{"ticket":"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9"}',
             {"ticket": "\u00e9" * 8}),
            ("other status 2xx", 201, json.dumps({"ticket": TICKET_16, "x": [1]}), {"ticket": TICKET_16}),
            ("401 with a JSON body", 401, json.dumps({"ticket": TICKET_16}), {"error": "Rejected"}),
            ("403", 403, "", {"error": "Rejected"}),
            ("500", 500, json.dumps({"ticket": TICKET_16}), {"error": "Failed"}),
            ("404", 404, "", {"error": "Failed"}),
            ("redirect without a location", 302, "", {"error": "Failed"}),
            ("204 with an empty body", 204, "", {"error": "BadReply"}),
            ("body null", 200, "null", {"error": "BadReply"}),
            ("body not JSON", 200, "<html>", {"error": "BadReply"}),
            ("body JSON with trailing text", 200, json.dumps({"ticket": TICKET_16}) + "x", {"error": "BadReply"}),
            ("ticket a number", 200, '{"ticket":12345678901234567890}', {"error": "BadReply"}),
            ("ticket inside an array", 200, json.dumps([{"ticket": TICKET_16}]), {"error": "BadReply"}),
            ("ticket missing", 200, "{}", {"error": "BadReply"}),
        ]
        for name, status, body, expected in cases:
            with self.subTest(name):
                self.standin.reset()
                self.reply("/api/sso/ticket", status=status, body=body)
                self.assertEqual(tool("mint", "access"), expected)

    def test_token_that_cannot_form_a_header_is_never_sent(self):
        self.reply("/api/sso/ticket", body=json.dumps({"ticket": TICKET_16}), times=None)
        for token in ("abc\x01def", "abc\x7f", "line\nbreak", "cr\rhere"):
            with self.subTest(token=token):
                self.assertEqual(tool("mint", token), {"error": "Failed"})
        self.assertEqual(self.standin.requests(), [])
        # A tab may stand in a header value.
        self.assertEqual(tool("mint", "a\tb"), {"ticket": TICKET_16})
        self.assertEqual(header(self.only_request(), "Authorization"), "Bearer a\tb")

    def test_exchange_request_bytes_with_escapes(self):
        ticket = 'q"b\\c\b\f\n\r\t\x01\x1f\x7f\u00e9/<'
        self.reply("/api/sso/client-session",
                   body=json.dumps({"user": {"id": "u-1"}, "token": "acc", "refreshToken": "ref"}))
        self.assertEqual(tool("exchange", ticket),
                         {"user_id": "u-1", "token": "acc", "refresh_token": "ref"})
        request = self.only_request()
        expected = b'{"ticket":"q\\"b\\\\c\\b\\f\\n\\r\\t\\u0001\\u001f\x7f\xc3\xa9/<"}'
        self.assert_common_request(request, "/api/sso/client-session", expected)
        self.assertIsNone(header(request, "Authorization"))

    def test_exchange_replies(self):
        good = {"user": {"id": "u-1", "name": "x"}, "token": "acc", "refreshToken": "ref"}
        cases = [
            ("complete", 200, good, {"user_id": "u-1", "token": "acc", "refresh_token": "ref"}),
            ("texts copied as they are", 200, dict(good, token=" a ", refreshToken=""),
             {"user_id": "u-1", "token": " a ", "refresh_token": ""}),
            ("empty user id", 200, dict(good, user={"id": ""}), {"error": "BadReply"}),
            ("user a string", 200, dict(good, user="u-1"), {"error": "BadReply"}),
            ("user id a number", 200, dict(good, user={"id": 7}), {"error": "BadReply"}),
            ("token a number", 200, dict(good, token=5), {"error": "BadReply"}),
            ("refreshToken missing", 200, {"user": {"id": "u"}, "token": "t"}, {"error": "BadReply"}),
            ("401", 401, good, {"error": "Rejected"}),
            ("503", 503, good, {"error": "Failed"}),
        ]
        for name, status, body, expected in cases:
            with self.subTest(name):
                self.standin.reset()
                self.reply("/api/sso/client-session", status=status, body=json.dumps(body))
                self.assertEqual(tool("exchange", TICKET_16), expected)

    def test_refresh(self):
        token = "abcdefghij+-./=_"
        cases = [
            ("renewed", {"token": "acc", "refreshToken": "new"}, {"token": "acc", "refresh_token": "new"}),
            ("empty refreshToken accepted", {"token": "acc", "refreshToken": ""},
             {"token": "acc", "refresh_token": ""}),
            ("token missing", {"refreshToken": "new"}, {"error": "BadReply"}),
            ("refreshToken null", {"token": "acc", "refreshToken": None}, {"error": "BadReply"}),
        ]
        for name, body, expected in cases:
            with self.subTest(name):
                self.standin.reset()
                self.reply("/api/auth/refresh", body=json.dumps(body))
                self.assertEqual(tool("refresh", token), expected)
                self.assert_common_request(self.only_request(), "/api/auth/refresh",
                                           b'{"refreshToken":"abcdefghij+-./=_"}')

    def test_logout_body_and_any_outcome(self):
        for status in (200, 401, 500):
            with self.subTest(status=status):
                self.standin.reset()
                self.reply("/api/auth/logout", status=status, body="not looked at")
                self.assertEqual(tool("logout", "abcdefghij+-./=_"), {"done": True})
                self.assert_common_request(self.only_request(), "/api/auth/logout",
                                           b'{"everywhere":true,"refreshToken":"abcdefghij+-./=_"}')

    def test_no_reply_head_in_time_is_failed(self):
        self.reply("/api/sso/ticket", body=json.dumps({"ticket": TICKET_16}), head_delay_ms=9500)
        self.assertEqual(tool("mint", "access"), {"error": "Failed"})

    def test_body_not_in_time_is_bad_reply(self):
        self.reply("/api/sso/ticket", body=json.dumps({"ticket": TICKET_16}),
                   body_delay_ms=9500, body_split=4)
        self.assertEqual(tool("mint", "access"), {"error": "BadReply"})

    def test_head_and_body_each_have_their_own_time(self):
        # 5 s to the head and 5 s more for the body: each within its 8 s, together beyond them.
        self.reply("/api/sso/ticket", body=json.dumps({"ticket": TICKET_16}),
                   head_delay_ms=5000, body_delay_ms=5000, body_split=4)
        self.assertEqual(tool("mint", "access"), {"ticket": TICKET_16})

    def test_fallback_client_sends_no_user_agent(self):
        self.reply("/api/sso/ticket", body=json.dumps({"ticket": TICKET_16}))
        self.assertEqual(tool("fallback-mint", "access"), {"ticket": TICKET_16})
        self.assertIsNone(header(self.only_request(), "User-Agent"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
