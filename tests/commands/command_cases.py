"""What the command-channel scenarios share: page addresses and the answers they expect.

The pages under pages/ report what the shell answered; pages/cmd/probe.js is the probe that
calls a list of commands and reports the results (it also stands in for the panel page).
"""

import json
import os
import urllib.parse

from harness import panel_address, platform_host

PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pages")
TITLE = "Tarvo"  # the main window's title in an English locale


def origin(host, scheme="https", port=None):
    return f"{scheme}://{host}" + (f":{port}" if port else "")


def platform_origin():
    return origin(platform_host())


def _query(params):
    return urllib.parse.urlencode({k: json.dumps(v) if k in ("calls", "frames") else v
                                   for k, v in params.items() if v is not None})


def panel_url(**params):
    """The panel address (the probe stands in for the panel page) with probe parameters."""
    return panel_address() + "&" + _query(params)


def page_url(page_origin, page, **params):
    """pages/cmd/<page> on page_origin, with parameters (calls and frames as JSON)."""
    return f"{page_origin}/cmd/{page}" + ("?" + _query(params) if params else "")


def probe_url(page_origin, **params):
    return page_url(page_origin, "probe.html", **params)


def answered(name, value):
    return {"name": name, "ok": True, "value": value}


def failed(name, error):
    return {"name": name, "ok": False, "error": error}


def refused(name):
    return failed(name, f"Command {name} not allowed by ACL")


# The calls that tell who the access list and the own-page check take the caller for.
GATE_CALLS = [
    ["vemso_app_ready", {}],
    ["vemso_gate_show", {}],
    ["vemso_gate_open", {}],
    ["ulvo_devtools", {}],
    ["vemso_no_such_command", {}],            # a name outside the list
    ["plugin:window|set_title", {"title": "changed"}],  # a core key outside the default sets
    ["TTS_STOP", {}],                         # a listed name in other letter case
    ["plugin:window|title", {}],
    ["plugin:window|is_maximized", {}],
]

OWN_PAGE, ADMITTED, REFUSED = "own page", "admitted", "refused"


def gate_answers(kind):
    """What GATE_CALLS answer for a caller of this kind, in order."""
    if kind == REFUSED:
        return [refused(name) for name, _ in GATE_CALLS]
    own = kind == OWN_PAGE
    return [
        answered("vemso_app_ready", None) if own
        else failed("vemso_app_ready", "ready: not the application's own page"),
        answered("vemso_gate_show", None) if own
        else failed("vemso_gate_show", "gate: not the application's own page"),
        answered("vemso_gate_open", None) if own
        else failed("vemso_gate_open", "gate: not the application's own page"),
        failed("ulvo_devtools", "command ulvo_devtools not found"),
        refused("vemso_no_such_command"),
        refused("plugin:window|set_title"),
        refused("TTS_STOP"),
        answered("plugin:window|title", TITLE),
        answered("plugin:window|is_maximized", True),
    ]


def report_of(page, tag=None):
    """A predicate for StandIn.wait_report: the report of page (and tag, when given)."""
    def matches(report):
        data = report["data"]
        return (isinstance(data, dict) and data.get("page") == page
                and (tag is None or data.get("tag") == tag))
    return matches
