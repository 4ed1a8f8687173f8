"""Driving pages of the shell under test, and looking at its windows through the X server.

A driven page (pages/drive/drive.js) fetches its next step from the stand-in and reports the
outcome, so a test can run script in a given window and wait for the answer:

    page = Driven(standin, "main")
    page.call("vemso_window_ctl", {"op": "size"})   # ("ok", None) or ("err", text)
"""

import contextlib
import itertools
import json
import os
import re
import subprocess

from harness import ShellTestCase, platform_host, wait_for

PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")
_ids = itertools.count(1)


def is_report(page, **fields):
    return lambda r: (isinstance(r["data"], dict) and r["data"].get("page") == page
                      and all(r["data"].get(k) == v for k, v in fields.items()))


def invoke_js(command, args=None):
    return f"return await invoke({json.dumps(command)}, {json.dumps(args or {})});"


class Driven:
    """The driven page of one channel (?ch=), in whichever window shows it."""

    def __init__(self, standin, channel):
        self.standin = standin
        self.channel = channel

    def loads(self):
        """The load reports of this channel, oldest first."""
        return [r["data"] for r in self.standin.reports() if is_report("drive-load", ch=self.channel)(r)]

    def wait_load(self, pred=lambda load: True, timeout=60):
        """The first load report of this channel for which pred holds."""
        return self.standin.wait_report(
            lambda r: is_report("drive-load", ch=self.channel)(r) and pred(r["data"]), timeout)["data"]

    def send(self, js):
        """Hands js (an async function body) to the page; its step id. For steps whose page may
        be gone before it could report (a window that closes itself)."""
        step = next(_ids)
        self.standin.script(f"/drive/{self.channel}/next", headers={"Content-Type": "application/json"},
                            body=json.dumps({"id": step, "js": js}), times=1)
        return step

    def run(self, js, timeout=60):
        """Runs js in the page; its report {ok, value | error}."""
        step = self.send(js)
        return self.standin.wait_report(is_report("drive-step", ch=self.channel, id=step), timeout)["data"]

    def value(self, js, timeout=60):
        """The value js returns in the page; a script error fails the test."""
        out = self.run(js, timeout)
        if not out["ok"]:
            raise AssertionError(f"page script failed: {out['error']}\n{js}")
        return out["value"]

    def call(self, command, args=None, timeout=60):
        """A command called from the page: ("ok", reply) or ("err", the rejection text)."""
        out = self.run(invoke_js(command, args), timeout)
        return ("ok", out["value"]) if out["ok"] else ("err", out["error"])

    def ok(self, command, args=None, timeout=60):
        """The reply of a command that must succeed."""
        kind, value = self.call(command, args, timeout)
        if kind != "ok":
            raise AssertionError(f"{command} {args} failed: {value}")
        return value

    def window(self, query, args=None):
        """A core window query of the calling window (or args["label"]): plugin:window|<query>."""
        return self.ok(f"plugin:window|{query}", args)


PAGE_QUERIES = ("inner_size", "is_maximized", "is_fullscreen", "is_decorated", "is_visible", "is_focused")


def page_view(page):
    """What the page learns of its own window through the core window queries; a query that
    fails gives its error text."""
    js = "const out = {};\n"
    for query in PAGE_QUERIES:
        js += (f"try {{ out.{query} = await invoke('plugin:window|{query}'); }} "
               f"catch (e) {{ out.{query} = 'error: ' + e; }}\n")
    view = page.value(js + "return out;")
    size = view.pop("inner_size")
    view["size"] = (size["width"], size["height"]) if isinstance(size, dict) else size
    return view


def x_view(display, window):
    """What the X server and the window manager say of a window."""
    x, y, width, height = display.geometry(window)
    left, right, top, bottom = display.frame_extents(window) or (0, 0, 0, 0)
    ax, ay, aw, ah = work_area(display)
    state = display.state(window)
    # Centred: the window's middle on the work area's, give or take the size of its frame
    # (whether the frame counts is the window manager's business).
    dx = abs(x + width / 2 - (ax + aw / 2))
    dy = abs(y + height / 2 - (ay + ah / 2))
    return {
        "maximized": {"MAXIMIZED_VERT", "MAXIMIZED_HORZ"} <= state,
        "fullscreen": "FULLSCREEN" in state,
        "hidden": "HIDDEN" in state,
        "viewable": display.is_viewable(window),
        "size": (width, height),
        "geometry": (x, y, width, height),
        "framed": (left, right, top, bottom) != (0, 0, 0, 0),
        "centred": dx <= left + right + 1 and dy <= top + bottom + 1,
    }


def matches(view, expected):
    return all(view.get(k) == v if not callable(v) else v(view.get(k)) for k, v in expected.items())


def settle(look, expected, what, timeout=30):
    """Polls look() until it shows every expected item (a value, or a predicate of the value);
    the state changes after the reply, once the window manager has acted."""
    seen = {}

    def probe():
        seen["last"] = look()
        return matches(seen["last"], expected)
    try:
        wait_for(probe, timeout, what, 0.2)
    except TimeoutError:
        raise AssertionError(f"{what}: expected {expected}, last seen {seen.get('last')}") from None
    return seen["last"]


def root_prop(display, name):
    """The text of a property of the root window after its name and type, or None."""
    out = subprocess.run(["xprop", "-root", name], env=display.env, capture_output=True, text=True,
                         timeout=20).stdout
    match = re.match(r"[^(]+\([^)]*\)\s*[:=]\s*(.*)", out.strip())
    return match.group(1) if match else None


def active_window(display):
    """The X id of _NET_ACTIVE_WINDOW ('0x...'), or None."""
    found = re.search(r"0x[0-9a-fA-F]+", root_prop(display, "_NET_ACTIVE_WINDOW") or "")
    return found.group(0) if found and int(found.group(0), 16) else None


def same_window(a, b):
    return a is not None and b is not None and int(a, 16) == int(b, 16)


def window_titled(display, pid, title, timeout=60):
    """The mapped managed window of process pid with that title."""
    def probe():
        for w in display.windows():
            if display.prop(w, "_NET_WM_PID") == str(pid) and display.title(w) == title:
                return w
        return None
    return wait_for(probe, timeout, f"a window titled {title!r} of process {pid}")


def windows_of(display, pid):
    return [w for w in display.windows() if display.prop(w, "_NET_WM_PID") == str(pid)]


def work_area(display):
    """(x, y, width, height) of the window manager's work area on the first desktop."""
    value = root_prop(display, "_NET_WORKAREA")
    return tuple(int(v) for v in value.split(",")[:4])


def xdotool(display, *args):
    subprocess.run(["xdotool", *args], env=display.env, check=True, timeout=20,
                   stdout=subprocess.DEVNULL)


MAIN_TITLE = "Tarvo"  # the display title without a Persian locale


def drive_address(channel, path="/drive/"):
    return f"https://{platform_host()}{path}?ch={channel}"


class DrivenShellTestCase(ShellTestCase):
    """Shell cases whose main window starts on a driven page (channel "main")."""

    pages_dir = [PAGES]
    # Sign-in sharing stays out of these cases: no hand-off, no watcher.
    ENV = {"VEMSO_SHARED_SIGNIN": "0"}

    @contextlib.contextmanager
    def driven_shell(self, name, start=None, env=None):
        """(shell, the main window's Driven page, its X window)."""
        with self.shell(name, [start or drive_address("main")], {**self.ENV, **(env or {})}) as shell:
            main = Driven(self.standin, "main")
            main.wait_load()
            yield shell, main, window_titled(self.display, shell.pid, MAIN_TITLE)

    def open_driven(self, opener, shell, channel, title, **args):
        """A window opened from opener's page on a driven page: (its Driven page, X window)."""
        reply = opener.call("vemso_open_window", {"url": drive_address(channel), "title": title, **args})
        self.assertEqual(reply, ("ok", None))
        page = Driven(self.standin, channel)
        page.wait_load()
        return page, window_titled(self.display, shell.pid, title)
