"""The window shell's core commands from the main window on the panel page: every key of the
core default sets answers, window geometry matches what the X server says, in physical pixels
at scale 1 and 2."""

import os
import subprocess
from types import SimpleNamespace

from command_cases import PAGES, TITLE, panel_url, report_of
from harness import ShellTestCase, main, wait_for

NOT_OPEN = "window `nope` is not open"
POINTER = (123, 45)  # where the pointer is put before the shell starts, in X pixels


def value(expected):
    """The call answers expected, or expected(ctx) when it is a function."""
    return ("value", expected)


def error(text):
    return ("error", text)


def near(expected):
    """Like value for {x, y} or {width, height}, each number within the rounding of GDK's
    application pixels: less than one scale step away."""
    return ("near", expected)


def holds(predicate):
    """The call answers a value for which predicate(value, ctx) is true."""
    return ("holds", predicate)


def absent_area(area, text, commands):
    return [(f"plugin:{area}|{c}", {}, error(f"{text} are not available in this application"))
            for c in commands]


def monitor(ctx):
    width, height = ctx.screen
    whole = {"position": {"x": 0, "y": 0}, "size": {"width": width, "height": height}}
    return {"name": "screen", "scaleFactor": ctx.scale, **whole, "workArea": whole}


def xy(x, y):
    return {"x": x, "y": y}


def wh(width, height):
    return {"width": width, "height": height}


def is_bool(v, ctx):
    return isinstance(v, bool)


CASES = [
    # app
    ("plugin:app|version", {}, holds(lambda v, ctx: isinstance(v, str) and v)),
    ("plugin:app|name", {}, holds(lambda v, ctx: isinstance(v, str) and v)),
    ("plugin:app|window_shell_version", {}, value("1.0.0")),
    ("plugin:app|identifier", {}, value(lambda ctx: ctx.app_id)),
    ("plugin:app|bundle_type", {}, value(None)),
    ("plugin:app|register_listener", {"event": "x", "handler": 1}, value(None)),
    ("plugin:app|remove_listener", {"event": "x", "handler": 1}, value(None)),
    ("plugin:app|supports_multiple_windows", {}, value(True)),
    # event
    ("plugin:event|listen", {"event": "cmd-sweep", "handler": 7}, value(7)),
    ("plugin:event|listen", {"event": "cmd-sweep"},
     error("invalid argument `handler` of command plugin:event|listen: expected a listener id")),
    ("plugin:event|unlisten", {"event": "cmd-sweep", "eventId": 7}, value(None)),
    ("plugin:event|emit", {"event": "cmd-sweep", "payload": [1]}, value(None)),
    ("plugin:event|emit_to", {"target": "main", "event": "cmd-sweep"}, value(None)),
    ("plugin:event|emit_to", {"event": "cmd-sweep"},
     error("invalid argument `target` of command plugin:event|emit_to: missing required key")),
    # path
    ("plugin:path|join", {"paths": ["/a", "b", "../c", ""]}, value("/a/c")),
    ("plugin:path|join", {"paths": "a"},
     error("invalid argument `paths` of command plugin:path|join: expected an array of strings")),
    ("plugin:path|dirname", {"path": "/a/b/c.txt"}, value("/a/b")),
    ("plugin:path|basename", {"path": "/a/b/c.txt", "ext": ".txt"}, value("c")),
    ("plugin:path|extname", {"path": "/a/b.tar.gz"}, value(".gz")),
    ("plugin:path|normalize", {"path": "/a/./b/../c/"}, value("/a/c/")),
    ("plugin:path|is_absolute", {"path": "a/b"}, value(False)),
    ("plugin:path|resolve", {"paths": ["/x", "y", "../z"]}, value("/x/z")),
    ("plugin:path|resolve_directory", {"directory": "home"}, value(lambda ctx: ctx.home)),
    ("plugin:path|resolve_directory", {"directory": "app_config", "path": "a/../f.json"},
     value(lambda ctx: f"{ctx.home}/.config/{ctx.app_id}/f.json")),
    ("plugin:path|resolve_directory", {"directory": "app_data"},
     value(lambda ctx: f"{ctx.home}/.local/share/{ctx.app_id}")),
    ("plugin:path|resolve_directory", {"directory": "cache"},
     value(lambda ctx: f"{ctx.home}/.cache")),
    ("plugin:path|resolve_directory", {"directory": "runtime"},
     value(lambda ctx: f"{ctx.home}/runtime")),
    ("plugin:path|resolve_directory", {"directory": "download"},
     error("the download directory is not set on this system")),  # no user-dirs.dirs
    ("plugin:path|resolve_directory", {"directory": "nowhere"},
     error("invalid argument `directory` of command plugin:path|resolve_directory: "
           "unknown directory `nowhere`")),
    # webview
    ("plugin:webview|get_all_webviews", {}, value([{"label": "main", "windowLabel": "main"}])),
    ("plugin:webview|webview_position", {}, value(xy(0, 0))),
    ("plugin:webview|webview_size", {"label": "main"}, near(lambda ctx: wh(*ctx.client[2:]))),
    ("plugin:webview|webview_size", {"label": "nope"}, error(NOT_OPEN)),
    # window
    ("plugin:window|get_all_windows", {}, value(["main"])),
    ("plugin:window|scale_factor", {}, value(lambda ctx: ctx.scale)),
    ("plugin:window|inner_position", {}, near(lambda ctx: xy(*ctx.client[:2]))),
    ("plugin:window|outer_position", {}, near(lambda ctx: xy(*ctx.frame[:2]))),
    ("plugin:window|inner_size", {}, near(lambda ctx: wh(*ctx.client[2:]))),
    ("plugin:window|outer_size", {}, near(lambda ctx: wh(*ctx.frame[2:]))),
    ("plugin:window|is_fullscreen", {}, value(False)),
    ("plugin:window|is_minimized", {}, value(False)),
    ("plugin:window|is_maximized", {}, value(True)),
    ("plugin:window|is_focused", {}, holds(is_bool)),
    ("plugin:window|is_decorated", {}, value(True)),
    ("plugin:window|is_resizable", {}, value(True)),
    ("plugin:window|is_maximizable", {}, value(True)),
    ("plugin:window|is_minimizable", {}, value(True)),
    ("plugin:window|is_closable", {}, value(True)),
    ("plugin:window|is_visible", {}, value(True)),
    ("plugin:window|is_enabled", {}, value(True)),
    ("plugin:window|is_always_on_top", {}, value(False)),
    ("plugin:window|title", {"label": "main"}, value(TITLE)),
    ("plugin:window|title", {"label": "nope"}, error(NOT_OPEN)),
    ("plugin:window|title", {"label": 5},
     error("invalid argument `label` of command plugin:window|title: expected a string")),
    ("plugin:window|current_monitor", {}, value(monitor)),
    ("plugin:window|primary_monitor", {}, value(monitor)),
    ("plugin:window|available_monitors", {}, value(lambda ctx: [monitor(ctx)])),
    ("plugin:window|monitor_from_point", {"x": 10, "y": 10}, value(monitor)),
    ("plugin:window|monitor_from_point", {"x": -1, "y": 10}, value(None)),
    ("plugin:window|monitor_from_point", {"x": 10},
     error("invalid argument `y` of command plugin:window|monitor_from_point: missing required key")),
    ("plugin:window|cursor_position", {}, near(xy(*POINTER))),
    ("plugin:window|theme", {}, holds(lambda v, ctx: v in ("light", "dark", None))),
    ("plugin:window|activity_name", {},
     error("window activity names are not available on this platform")),
    ("plugin:window|scene_identifier", {},
     error("window scene identifiers are not available on this platform")),
    # the areas this application has nothing of
    *absent_area("image", "images", ["new", "from_bytes", "from_path", "rgba", "size"]),
    *absent_area("menu", "menus", [
        "new", "append", "prepend", "insert", "remove", "remove_at", "items", "get", "popup",
        "create_default", "set_as_app_menu", "set_as_window_menu", "text", "set_text",
        "is_enabled", "set_enabled", "set_accelerator", "set_as_windows_menu_for_nsapp",
        "set_as_help_menu_for_nsapp", "is_checked", "set_checked", "set_icon"]),
    *absent_area("resources", "resources", ["close"]),
    *absent_area("tray", "tray icons", [
        "new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip", "set_title",
        "set_visible", "set_temp_dir_path", "set_icon_as_template", "set_icon_with_as_template",
        "set_show_menu_on_left_click"]),
    # core commands outside the default sets
    ("plugin:window|close", {}, error("Command plugin:window|close not allowed by ACL")),
    ("plugin:webview|create_webview", {},
     error("Command plugin:webview|create_webview not allowed by ACL")),
]

# Changing the window is left to the end, after the geometry has been read.
TOGGLES = [
    ("plugin:webview|internal_toggle_devtools", {}, value(None)),
    ("plugin:webview|internal_toggle_devtools", {}, value(None)),
    ("plugin:window|internal_toggle_maximize", {}, value(None)),
]


class CoreCommands(ShellTestCase):
    pages_dir = PAGES

    def run_cases(self, tag, cases, ctx):
        seen = self.standin.wait_report(report_of("probe", tag), 60)["data"]
        self.assertEqual([r["name"] for r in seen["results"]], [c[0] for c in cases])
        for (key, args, (kind, expected)), result in zip(cases, seen["results"]):
            with self.subTest(key=key, args=args):
                if kind == "error":
                    self.assertEqual(result, {"name": key, "ok": False, "error": expected})
                    continue
                self.assertTrue(result["ok"], result)
                if kind == "holds":
                    self.assertTrue(expected(result["value"], ctx), result["value"])
                elif kind == "near":
                    want = expected(ctx) if callable(expected) else expected
                    self.assertEqual(result["value"].keys(), want.keys())
                    for k, v in want.items():
                        self.assertLess(abs(result["value"][k] - v), ctx.scale, (result, want))
                else:
                    want = expected(ctx) if callable(expected) else expected
                    self.assertEqual(result["value"], want)

    def window_context(self, shell, scale):
        window = shell.window()
        x, y, width, height = self.display.geometry(window)
        left, right, top, bottom = self.display.frame_extents(window)
        return SimpleNamespace(
            home=shell.home, app_id=os.environ["VEMSO_APP_ID"], scale=scale,
            screen=self.display.size, client=(x, y, width, height),
            frame=(x - left, y - top, width + left + right, height + top + bottom))

    def test_default_set_commands(self):
        for scale in (1, 2):
            subprocess.run(["xdotool", "mousemove", *map(str, POINTER)], env=self.display.env,
                           check=True, timeout=20)
            calls = [[key, args] for key, args, _ in CASES]
            start = panel_url(tag="sweep", calls=calls)
            with self.subTest(scale=scale), self.shell(f"commands-core-scale-{scale}", [start],
                                                       {"GDK_SCALE": str(scale)}) as shell:
                ctx = self.window_context(shell, scale)
                self.run_cases("sweep", CASES, ctx)

    def test_toggles(self):
        start = panel_url(tag="toggles", calls=[[key, args] for key, args, _ in TOGGLES])
        with self.shell("commands-core-toggles", [start]) as shell:
            self.run_cases("toggles", TOGGLES, None)
            window = shell.window()
            wait_for(lambda: not self.display.is_maximized(window), 20,
                     "the window to leave the maximized state")


if __name__ == "__main__":
    main()
