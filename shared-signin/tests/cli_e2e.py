"""The command-line options --vemso-signin-state and --vemso-signout, end to end.

Runs inside tests/harness/hermetic.sh and with-keyring.sh: the secret store is a throw-away
keyring daemon on a private session bus, the platform is the stand-in. Every case runs
signin_cli_driver (a program that does nothing but the options) and, once it is built, the
shell itself, which must print exactly the same and open no window.
"""

import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from harness import StandIn

TOOL = os.environ["SIGNIN_TEST_TOOL"]
WITHOUT_BUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "without-bus.sh")
SHELL = os.environ.get("VEMSO_SHELL_BIN")
PROGRAMS = [os.environ["SIGNIN_CLI_DRIVER"]] + ([SHELL] if SHELL and os.path.exists(SHELL) else [])
TOKEN = "abcdefghij+-./=_"
RECORD = '{"v":1,"user_id":"u-1","refresh_token":"%s","updated_at":1}' % TOKEN
STATE_IN = b"shared sign-in: signed in\n"
STATE_OUT = b"shared sign-in: signed out\n"
REMOVED = b"shared sign-in: signed out (record removed)\n"
NO_RECORD = b"shared sign-in: signed out (no record)\n"


def fnv_name(home):
    h = 0x84222325
    for b in home.encode():
        h = ((h ^ b) * 0x1B3) & 0xFFFFFFFF
    return "vemso-signin-%08x" % h


class Cli(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="signin-cli.")
        self.dir = os.path.join(self.scratch, "signin")
        self.env = dict(os.environ, VEMSO_SIGNIN_DIR=self.dir)
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        self.vault("vault-delete")

    def tearDown(self):
        self.vault("vault-delete")
        shutil.rmtree(self.scratch, ignore_errors=True)

    def vault(self, command, *args, env=None):
        result = subprocess.run([TOOL, command, *args], env=env or self.env, capture_output=True, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    def put_secret(self, text):
        self.assertEqual(self.vault("vault-put-hex", text.encode().hex()), {"stored": True})

    def stored(self):
        return self.vault("vault-get")

    def run_cli(self, program, *args, env=None):
        """(exit code, stdout bytes, stderr bytes)"""
        result = subprocess.run([program, *args], env=env or self.env, capture_output=True,
                                stdin=subprocess.DEVNULL, timeout=60)
        return result.returncode, result.stdout, result.stderr

    def marker(self, directory=None):
        try:
            with open(os.path.join(directory or self.dir, "signed-out-at"), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def each_program(self):
        for program in PROGRAMS:
            with self.subTest(program=os.path.basename(program)):
                self.vault("vault-delete")
                shutil.rmtree(self.dir, ignore_errors=True)
                yield program

    def test_state(self):
        for program in self.each_program():
            self.assertEqual(self.run_cli(program, "--vemso-signin-state"), (0, STATE_OUT, b""))
            self.put_secret(RECORD)
            self.assertEqual(self.run_cli(program, "--vemso-signin-state"), (0, STATE_IN, b""))
            self.put_secret('{"v":2,"user_id":"u-1","refresh_token":"%s"}' % TOKEN)
            self.assertEqual(self.run_cli(program, "--vemso-signin-state"), (0, STATE_OUT, b""))
            self.assertFalse(os.path.exists(self.dir), "the state query touches no file")

    def test_state_wins_and_options_are_found_anywhere(self):
        for program in self.each_program():
            self.put_secret(RECORD)
            self.assertEqual(self.run_cli(program, "--vemso-signout", "--vemso-signin-state"), (0, STATE_IN, b""))
            self.assertEqual(self.run_cli(program, "https://example.invalid/x", "more", "--vemso-signin-state"),
                             (0, STATE_IN, b""))
            self.assertEqual(self.stored()["record"]["user_id"], "u-1", "nothing was signed out")
            self.assertIsNone(self.marker())

    def test_near_misses_are_not_options(self):
        driver = PROGRAMS[0]
        self.put_secret(RECORD)
        for arg in ("--vemso-signout=1", "--VEMSO-SIGNOUT", "--vemso-signin-state ", "-vemso-signout", "x--vemso-signout"):
            with self.subTest(arg=arg):
                self.assertEqual(self.run_cli(driver, arg), (0, b"signin_cli_driver: no sign-in option\n", b""))
        self.assertIsNotNone(self.stored()["record"])

    def test_sign_out_removes_the_record_and_ends_its_sessions(self):
        with StandIn() as standin:
            for program in self.each_program():
                standin.reset()
                standin.script("/api/auth/logout", method="POST", status=204)
                self.put_secret(RECORD)
                before = int(time.time() * 1000)
                self.assertEqual(self.run_cli(program, "--vemso-signout"), (0, REMOVED, b""))
                self.assertEqual(self.stored(), {"record": None})
                marker = self.marker()
                self.assertTrue(marker.endswith(b"\n") and marker.count(b"\n") == 1, marker)
                self.assertGreaterEqual(int(marker), before)
                self.assertFalse(os.path.exists(os.path.join(self.dir, "device.lock")))
                self.assertEqual(os.stat(self.dir).st_mode & 0o777, 0o700)
                requests = standin.requests()
                self.assertEqual([r["path"] for r in requests], ["/api/auth/logout"])
                self.assertEqual(requests[0]["body"], b'{"everywhere":true,"refreshToken":"%s"}' % TOKEN.encode())

    def test_sign_out_when_the_platform_is_unreachable_or_refuses(self):
        for program in self.each_program():
            self.put_secret(RECORD)
            self.assertEqual(self.run_cli(program, "--vemso-signout"), (0, REMOVED, b""))
            self.assertEqual(self.stored(), {"record": None})
            self.assertIsNotNone(self.marker())
        with StandIn() as standin:
            standin.script("/api/auth/logout", method="POST", status=401, body='{"error":"no"}')
            self.put_secret(RECORD)
            self.assertEqual(self.run_cli(PROGRAMS[0], "--vemso-signout"), (0, REMOVED, b""))
            self.assertEqual(self.stored(), {"record": None})

    def test_sign_out_with_an_unusable_entry_or_none(self):
        with StandIn() as standin:
            for program in self.each_program():
                standin.reset()
                self.put_secret("[1,\"u-1\"]")
                self.assertEqual(self.run_cli(program, "--vemso-signout"), (0, NO_RECORD, b""))
                self.assertEqual(self.stored(), {"record": None})
                first = int(self.marker())
                # Nothing stored: the marker is advanced all the same, by at least 1.
                self.assertEqual(self.run_cli(program, "--vemso-signout"), (0, NO_RECORD, b""))
                self.assertGreater(int(self.marker()), first)
                self.assertEqual(standin.requests(), [], "no logout without a usable record")

    def test_sign_out_while_another_application_holds_the_lock(self):
        for program in self.each_program():
            self.put_secret(RECORD)
            holder = subprocess.Popen([TOOL, "lock-hold", self.dir], env=self.env,
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            try:
                self.assertIn("held", holder.stdout.readline().decode())
                started = time.monotonic()
                self.assertEqual(self.run_cli(program, "--vemso-signout"),
                                 (2, b"", b"shared sign-in: sign-out failed (busy)\n"))
                self.assertGreaterEqual(time.monotonic() - started, 2.9, "gave up before the 3 s wait")
            finally:
                holder.stdin.close()
                holder.wait(10)
                holder.stdout.close()
            self.assertEqual(self.stored()["record"]["user_id"], "u-1")
            self.assertIsNone(self.marker())

    def test_sign_in_directory_that_cannot_be_used_is_busy(self):
        driver = PROGRAMS[0]
        self.put_secret(RECORD)
        # A file where the directory should be.
        with open(self.dir, "w") as f:
            f.write("x")
        self.assertEqual(self.run_cli(driver, "--vemso-signout"), (2, b"", b"shared sign-in: sign-out failed (busy)\n"))
        os.remove(self.dir)

        # With XDG_RUNTIME_DIR unset the directory sits in the shared temporary directory under a
        # predictable name: one made there by another user, or a link, is not used.
        tmp = os.path.join(self.scratch, "tmp")
        os.mkdir(tmp)
        env = dict(self.env, TMPDIR=tmp)
        for name in ("VEMSO_SIGNIN_DIR", "XDG_RUNTIME_DIR"):
            env.pop(name)
        planted = os.path.join(tmp, fnv_name(env["HOME"]))
        target = os.path.join(self.scratch, "target")
        os.mkdir(target)
        os.symlink(target, planted)
        self.assertEqual(self.run_cli(driver, "--vemso-signout", env=env),
                         (2, b"", b"shared sign-in: sign-out failed (busy)\n"))
        self.assertEqual(os.listdir(target), [])
        os.remove(planted)
        os.mkdir(planted, 0o777)
        os.chown(planted, 65534, 65534)
        self.assertEqual(self.run_cli(driver, "--vemso-signout", env=env),
                         (2, b"", b"shared sign-in: sign-out failed (busy)\n"))
        self.assertEqual(os.listdir(planted), [])
        self.assertEqual(self.stored()["record"]["user_id"], "u-1")

    def test_default_sign_in_directory(self):
        env = dict(self.env)
        env.pop("VEMSO_SIGNIN_DIR")
        expected = os.path.join(env["XDG_RUNTIME_DIR"], fnv_name(env["HOME"]))
        shutil.rmtree(expected, ignore_errors=True)
        self.assertEqual(self.run_cli(PROGRAMS[0], "--vemso-signout", env=env), (0, NO_RECORD, b""))
        self.assertIsNotNone(self.marker(expected))
        self.assertEqual(os.stat(expected).st_mode & 0o777, 0o700)

    def test_without_a_secret_store(self):
        for program in self.each_program():
            self.put_secret(RECORD)
            self.assertEqual(self.run_cli(WITHOUT_BUS, program, "--vemso-signin-state"), (0, STATE_OUT, b""))
            self.assertEqual(self.run_cli(WITHOUT_BUS, program, "--vemso-signout"),
                             (2, b"", b"shared sign-in: sign-out failed (no-vault)\n"))
            self.assertIsNone(self.marker())
            self.assertFalse(os.path.exists(os.path.join(self.dir, "device.lock")))
            self.assertEqual(self.stored()["record"]["user_id"], "u-1")


if __name__ == "__main__":
    if len(PROGRAMS) == 1:
        print("cli_e2e: the shell is not built; running the options through the driver only", flush=True)
    unittest.main(verbosity=2)
