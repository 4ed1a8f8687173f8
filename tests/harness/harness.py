"""Library for the scripts that run the real shell inside tests/harness/hermetic.sh.

    from harness import StandIn, Display, Shell, platform_host, panel_address

    with StandIn() as standin, Display() as display:
        with Shell(display) as shell:
            report = standin.wait_report(lambda r: r["data"].get("page") == "panel")
        display.screenshot("my-scenario")

Standard library only. Build settings come from the environment that CMake (vemso_e2e_test)
and hermetic.sh set: VEMSO_PLATFORM_DOMAIN, VEMSO_PLATFORM_HOST, VEMSO_SUBSITE_HOST,
VEMSO_BUILD_DIR, VEMSO_SHELL_BIN, VEMSO_PANEL_ADDRESS, HARNESS_FOREIGN_HOST and
VEMSO_HARNESS_GST_PLUGINS (the test capture devices given to the shell).
"""

import base64
import contextlib
import html
import json
import os
import re
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "standin", "server.py")
SHELL_TARGET = "vemso-tarvo-quill"


# Build settings by environment name and by their constant in the generated build_config.h.
HEADER_CONSTANTS = {
    "VEMSO_PLATFORM_DOMAIN": "kPlatformDomain", "VEMSO_PLATFORM_HOST": "kPlatformHost",
    "VEMSO_SUBSITE_HOST": "kSubsiteHost", "VEMSO_PANEL_ADDRESS": "kPanelAddress",
}


def setting(name):
    """A build setting: from the environment (vemso_e2e_test sets them all), else read from the
    build's generated header."""
    value = os.environ.get(name)
    if value:
        return value
    header = os.path.join(build_dir(), "generated", "build_config.h")
    try:
        with open(header, encoding="utf-8") as f:
            found = re.search(HEADER_CONSTANTS[name] + r'\[\] =\s*"([^"]*)"', f.read())
    except (KeyError, OSError):
        found = None
    if not found:
        raise RuntimeError(f"{name} is not set and not found in {header}")
    return found.group(1)


def platform_host():
    return setting("VEMSO_PLATFORM_HOST")


def platform_domain():
    return setting("VEMSO_PLATFORM_DOMAIN")


def subsite_host():
    return setting("VEMSO_SUBSITE_HOST")


def foreign_host():
    return os.environ.get("HARNESS_FOREIGN_HOST", "evil.test")


def panel_address():
    return setting("VEMSO_PANEL_ADDRESS")


def build_dir():
    return os.environ.get("VEMSO_BUILD_DIR") or os.path.join(HERE, "..", "..", "build")


def shell_binary():
    path = os.environ.get("VEMSO_SHELL_BIN") or os.path.join(build_dir(), SHELL_TARGET)
    if not os.access(path, os.X_OK):
        raise RuntimeError(f"shell binary {path} not found: build the {SHELL_TARGET} target")
    return path


def wait_for(probe, timeout, what, interval=0.1):
    """Polls probe() until it returns something truthy; returns that or raises TimeoutError."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise TimeoutError(f"timed out after {timeout}s waiting for {what}")
        time.sleep(interval)


def scratch_dir(prefix):
    return tempfile.mkdtemp(prefix=prefix, dir=os.environ.get("TMPDIR") or "/tmp")


def stop_process(process):
    """Ends process with SIGTERM, then with SIGKILL if it is still there after 5 s."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class Stoppable:
    """with-statement support for the helpers below: leaving the block calls stop()."""

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()


class SessionBus(Stoppable):
    """A private session bus. GTK and GLib expect one; without it they race to launch their
    own. Services it starts get a scratch HOME, so parallel tests share nothing."""

    def __init__(self):
        home = scratch_dir("session-bus.")
        self.process = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address",
             "--address=unix:path=" + os.path.join(home, "bus")],
            env=dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home),
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.process.stdout.readline().strip()
        if not self.address:
            raise RuntimeError("the session bus did not start")

    def stop(self):
        stop_process(self.process)


class StandIn(Stoppable):
    """The stand-in platform server (standin/server.py), controlled over its own HTTPS."""

    def __init__(self, pages_dir=None, https_ports=(443, 8443), http_ports=(80,)):
        self.control_base = f"https://{platform_host()}:{https_ports[0]}/__standin/"
        self.tls = ssl.create_default_context()  # trusts the test CA through the system bundle
        command = [sys.executable, SERVER]
        for d in [pages_dir] if isinstance(pages_dir, str) else (pages_dir or []):
            command += ["--pages", d]
        for port in https_ports:
            command += ["--https-port", str(port)]
        for port in http_ports:
            command += ["--http-port", str(port)]
        self.log_path = os.path.join(scratch_dir("standin."), "server.log")
        self.log = open(self.log_path, "wb")
        # A session of its own: a Ctrl-C meant for the shell (run-shell.sh) leaves it up.
        self.process = subprocess.Popen(command, stdout=self.log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        wait_for(self._listening, 20, "the stand-in server to listen")

    def _listening(self):
        if self.process.poll() is not None:
            raise RuntimeError("stand-in server exited:\n" + open(self.log_path).read())
        try:
            self._call("GET", "reports")
            return True
        except OSError:
            return False

    def _call(self, method, op, payload=None):
        data = None if payload is None else json.dumps(payload).encode()
        request = urllib.request.Request(self.control_base + op, data=data, method=method)
        with urllib.request.urlopen(request, context=self.tls, timeout=10) as reply:
            return json.loads(reply.read())

    def script(self, path, method="GET", status=200, headers=None, body=None, body_b64=None,
               head_delay_ms=0, body_delay_ms=0, body_split=None, times=None):
        """Scripts the reply to (method, path) on any host; queued behind earlier scripts."""
        spec = {"method": method, "path": path, "status": status, "headers": headers or {},
                "head_delay_ms": head_delay_ms, "body_delay_ms": body_delay_ms, "times": times}
        if body_b64 is not None:
            spec["body_b64"] = body_b64
        elif isinstance(body, bytes):
            spec["body_b64"] = base64.b64encode(body).decode()
        else:
            spec["body"] = body or ""
        if body_split is not None:
            spec["body_split"] = body_split
        self._call("POST", "script", spec)

    def serve_page(self, path, page_file):
        """Serves the file page_file (relative to pages/) at path too, on every host."""
        with open(os.path.join(HERE, "pages", page_file), "rb") as f:
            self.script(path, headers={"Content-Type": "text/html; charset=utf-8"},
                        body=f.read())

    def reset(self):
        self._call("POST", "reset", {})

    def requests(self):
        """Recorded requests, oldest first; each has body (bytes) decoded from body_b64."""
        found = self._call("GET", "requests")
        for r in found:
            r["body"] = base64.b64decode(r["body_b64"])
        return found

    def reports(self):
        return self._call("GET", "reports")

    def wait_report(self, pred=lambda r: True, timeout=30):
        """The first report (oldest first) for which pred(report) holds; report["data"] is what
        the page sent."""
        return wait_for(lambda: next((r for r in self.reports() if pred(r)), None),
                        timeout, "a matching page report", 0.2)

    def wait_request(self, pred=lambda r: True, timeout=30):
        return wait_for(lambda: next((r for r in self.requests() if pred(r)), None),
                        timeout, "a matching request", 0.2)

    def stop(self):
        stop_process(self.process)
        self.log.close()


class Display(Stoppable):
    """A desktop session: Xvfb on a free display, openbox (a real EWMH window manager) in it,
    and a session bus."""

    def __init__(self, size="1600x1000"):
        self.bus = SessionBus()
        self.size = tuple(int(v) for v in size.split("x"))  # (width, height) of the screen
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{size}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.name = ":" + number
        self.env = dict(os.environ, DISPLAY=self.name,
                        DBUS_SESSION_BUS_ADDRESS=self.bus.address)
        self.env.pop("XAUTHORITY", None)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self._x("xprop", "-root"),
                 20, "openbox to manage the display")

    def _x(self, *command):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True,
                                errors="replace", timeout=20)
        return result.stdout

    def prop(self, window, name):
        """The value text of an X property of window ("root" for the root window), or None."""
        where = ["-root"] if window == "root" else ["-id", window]
        return self._prop_value(self._x("xprop", *where, name))

    @staticmethod
    def _prop_value(out):
        # "NAME(TYPE) = value" or, for windows, "NAME(WINDOW): window id # 0x1, 0x2"
        found = re.match(r"[^(\s]+\([^)]*\)(?:\s*=|: window id #)(.*)", out, re.S)
        return found.group(1).strip() if found else None

    def prop_text(self, window, name):
        """An 8-bit text property (UTF8_STRING or STRING) decoded as UTF-8, or None."""
        value = self._prop_value(self._x("xprop", "-id", window, "-f", name, "8x", name))
        if value is None:
            return None
        hex_bytes = re.findall(r"0x([0-9a-fA-F]{1,2})", value)
        return bytes(int(h, 16) for h in hex_bytes).decode("utf-8", "replace")

    def windows(self):
        """Top-level client windows the window manager manages, as X ids ('0x...')."""
        return re.findall(r"0x[0-9a-fA-F]+", self.prop("root", "_NET_CLIENT_LIST") or "")

    def window_of(self, pid, timeout=30):
        """The first managed window whose _NET_WM_PID is pid and that is mapped."""
        def probe():
            for w in self.windows():
                if self.prop(w, "_NET_WM_PID") == str(pid) and self.is_viewable(w):
                    return w
            return None
        return wait_for(probe, timeout, f"a window of process {pid}")

    def title(self, window):
        return self.prop_text(window, "_NET_WM_NAME")

    def state(self, window):
        """The atoms of _NET_WM_STATE without their prefix: {'MAXIMIZED_VERT', 'FULLSCREEN', ...}"""
        value = self.prop(window, "_NET_WM_STATE") or ""
        return {a.strip().removeprefix("_NET_WM_STATE_") for a in value.split(",") if a.strip()}

    def is_maximized(self, window):
        return {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} <= self.state(window)

    def frame_extents(self, window):
        """(left, right, top, bottom) of the window manager's frame; all 0 without decorations."""
        value = self.prop(window, "_NET_FRAME_EXTENTS")
        return tuple(int(v) for v in value.split(",")) if value else None

    def is_viewable(self, window):
        return "Map State: IsViewable" in self._x("xwininfo", "-id", window)

    def geometry(self, window):
        """(x, y, width, height) of the window's client area, in root coordinates."""
        out = self._x("xwininfo", "-id", window)
        field = lambda label: int(re.search(label + r":\s+(-?\d+)", out).group(1))
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def click(self, window):
        """A real pointer click in the middle of window (a user gesture for the page)."""
        x, y, width, height = self.geometry(window)
        subprocess.run(["xdotool", "mousemove", str(x + width // 2), str(y + height // 2),
                        "click", "1"], env=self.env, check=True, timeout=20)

    def screenshot(self, name):
        """Saves the whole screen as <build>/e2e-screenshots/<name>.png; returns the path."""
        directory = os.path.join(build_dir(), "e2e-screenshots")
        os.makedirs(directory, exist_ok=True)
        path = os.path.join(directory, name + ".png")
        # Whole pictures only, even from parallel runs (PIDs repeat across namespaces).
        fd, partial = tempfile.mkstemp(prefix=name + ".", suffix=".part.png", dir=directory)
        os.close(fd)
        subprocess.run(["import", "-window", "root", partial], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        os.replace(partial, path)
        return path

    def stop(self):
        stop_process(self.wm)
        stop_process(self.xvfb)
        self.bus.stop()


# Locale variables are unset unless a test sets them, so the shell's locale rules see only the
# test's choice.
LOCALE_VARS = ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "LC_CTYPE")


class Shell(Stoppable):
    """The shell under test with a fresh HOME and XDG directories, on the given display.

    env entries with the value None are removed from the environment.
    """

    def __init__(self, display, args=(), env=None, inspector_port=None):
        self.home = scratch_dir("shell-home.")
        environment = dict(display.env)
        for k in LOCALE_VARS:
            environment.pop(k, None)
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        environment.update({
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_STATE_HOME": os.path.join(self.home, ".local", "state"),
            "XDG_RUNTIME_DIR": runtime,
        })
        if os.environ.get("VEMSO_HARNESS_GST_PLUGINS"):
            # A test camera and microphone (capture/capture_devices.cpp), as on a desktop.
            environment["GST_PLUGIN_PATH"] = os.environ["VEMSO_HARNESS_GST_PLUGINS"]
        for k, v in (env or {}).items():
            if v is None:
                environment.pop(k, None)
            else:
                environment[k] = v
        self.inspector_port = inspector_port
        if inspector_port:
            # The engine's own remote inspector lists each web view's address, also for pages
            # that cannot report (the embedded local page).
            environment["WEBKIT_INSPECTOR_HTTP_SERVER"] = f"127.0.0.1:{inspector_port}"
        self.env = environment
        self.args = [shell_binary(), *args]
        self._out_path = os.path.join(self.home, "shell.stdout")
        self._err_path = os.path.join(self.home, "shell.stderr")
        with open(self._out_path, "wb") as out, open(self._err_path, "wb") as err:
            self.process = subprocess.Popen(self.args, env=environment, stdin=subprocess.DEVNULL,
                                            stdout=out, stderr=err, cwd=self.home)
        self.display = display

    @property
    def pid(self):
        return self.process.pid

    @property
    def stdout(self):
        return open(self._out_path, "rb").read().decode("utf-8", "replace")

    @property
    def stderr(self):
        return open(self._err_path, "rb").read().decode("utf-8", "replace")

    def window(self, timeout=30):
        """The shell's main window (its first mapped managed window)."""
        return self.display.window_of(self.pid, timeout)

    def inspected_pages(self):
        """[{"title", "url"}] of the shell's web views, from the inspector (inspector_port)."""
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{self.inspector_port}/",
                                        timeout=5) as reply:
                text = reply.read().decode("utf-8", "replace")
        except OSError:
            return []
        found = re.findall(r'<div class="targetname">(.*?)</div>'
                           r'<div class="targeturl">(.*?)</div>', text)
        return [{"title": html.unescape(t), "url": html.unescape(u)} for t, u in found]

    def wait_exit(self, timeout=30):
        return self.process.wait(timeout)

    def kill(self):
        stop_process(self.process)

    stop = kill


class StandInTestCase(unittest.TestCase):
    """A test case with one stand-in platform for all its tests, reset before each test."""

    pages_dir = None  # a test-specific page directory for the stand-in
    standin = None

    @classmethod
    def setUpClass(cls):
        cls.standin = StandIn(cls.pages_dir)

    @classmethod
    def tearDownClass(cls):
        cls.standin.stop()

    def setUp(self):
        self.standin.reset()


class ShellTestCase(StandInTestCase):
    """A stand-in test case with one display as well.

    self.shell(name, ...) starts the shell for one case and, when the case ends, saves the
    screenshot <name> and stops the shell; the shell's output is printed when the case fails.
    serve={path: page_file} puts pages (StandIn.serve_page) in place before the shell starts.
    """

    display = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.display = Display()

    @classmethod
    def tearDownClass(cls):
        cls.display.stop()
        super().tearDownClass()

    @contextlib.contextmanager
    def shell(self, name, args=(), env=None, serve=None, **options):
        self.standin.reset()  # each case of a table starts afresh
        for path, page_file in (serve or {}).items():
            self.standin.serve_page(path, page_file)
        shell = Shell(self.display, args, env, **options)
        try:
            yield shell
        except BaseException:
            sys.stderr.write(f"--- shell {shell.args} stderr:\n{shell.stderr}\n"
                             f"--- stdout:\n{shell.stdout}\n---\n")
            raise
        finally:
            try:
                self.display.screenshot(name)
            finally:
                shell.kill()

    def wait_page(self, page, timeout=60):
        """The data of the first report of the page named page (its "page" field)."""
        return self.standin.wait_report(lambda r: isinstance(r["data"], dict)
                                        and r["data"].get("page") == page, timeout)["data"]


def main():
    unittest.main(verbosity=2)
