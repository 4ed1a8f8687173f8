#!/usr/bin/env python3
"""The stand-in platform: an HTTPS server for every platform host name of the tests.

Serves static pages by path for any host, records every request, takes reports from pages and
replies as scripted by the test. Control endpoints live under /__standin/ on every host and port:

  POST /__standin/report    JSON body: what a page saw; recorded with the request's Host/Origin
  POST /__standin/script    {"method","path","status","headers","body"|"body_b64",
                             "head_delay_ms","body_delay_ms","body_split","times"}
  POST /__standin/reset     clears scripts, requests and reports
  GET  /__standin/requests  the recorded requests, oldest first
  GET  /__standin/reports   the recorded reports, oldest first

Python standard library only.
"""

import argparse
import base64
import http.server
import json
import mimetypes
import os
import socket
import ssl
import sys
import threading
import time
import urllib.parse

CONTROL_PREFIX = "/__standin/"
DEFAULT_PAGES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pages")


class Store:
    """Everything the server remembers; shared by all listeners and handler threads."""

    def __init__(self):
        self.lock = threading.Lock()
        self.requests = []
        self.reports = []
        self.scripts = {}  # (METHOD, path) -> list of script dicts, first one answers

    def reset(self):
        with self.lock:
            self.requests.clear()
            self.reports.clear()
            self.scripts.clear()

    def add_script(self, script):
        key = (script.get("method", "GET").upper(), script["path"])
        with self.lock:
            self.scripts.setdefault(key, []).append(script)

    def take_script(self, method, path):
        with self.lock:
            queue = self.scripts.get((method, path))
            if not queue:
                return None
            script = queue[0]
            times = script.get("times")
            if times is not None:
                script["times"] = times - 1
                if script["times"] <= 0:
                    queue.pop(0)
            return script

    def record(self, kind, entry):
        with self.lock:
            getattr(self, kind).append(entry)

    def snapshot(self, kind):
        with self.lock:
            return list(getattr(self, kind))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "StandIn/1"

    # Set per listener class by make_handler.
    store = None
    page_roots = ()
    scheme = "https"

    def log_message(self, fmt, *args):  # quiet: the records are the log
        pass

    def do_GET(self):
        self.handle_any()

    do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = do_OPTIONS = do_GET

    def read_body(self):
        if "chunked" in self.headers.get("Transfer-Encoding", "").lower():
            chunks = []
            while True:
                size = int(self.rfile.readline().split(b";")[0].strip() or b"0", 16)
                if size == 0:
                    while self.rfile.readline().strip():  # trailers
                        pass
                    return b"".join(chunks)
                chunks.append(self.rfile.read(size))
                self.rfile.readline()
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def handle_any(self):
        body = self.read_body()
        url = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(url.path)
        if url.path.startswith(CONTROL_PREFIX):
            self.control(url.path[len(CONTROL_PREFIX):], body)
            return
        self.store.record("requests", {
            "method": self.command,
            "scheme": self.scheme,
            "port": self.server.server_address[1],
            "host": self.headers.get("Host", ""),
            "path": url.path,
            "query": url.query,
            "headers": [[k, v] for k, v in self.headers.items()],
            "body_b64": base64.b64encode(body).decode("ascii"),
            "time": time.time(),
        })
        script = self.store.take_script(self.command, url.path)
        if script is not None:
            self.scripted(script)
        else:
            self.static(path)

    # Control and report endpoints answer any origin, preflight included.
    def cors(self):
        self.send_header("Access-Control-Allow-Origin", self.headers.get("Origin") or "*")
        self.send_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS")
        self.send_header("Access-Control-Allow-Headers", "*")
        self.send_header("Access-Control-Allow-Private-Network", "true")
        self.send_header("Vary", "Origin")

    def control(self, op, body):
        if self.command == "OPTIONS":
            self.reply(204, b"", "text/plain", cors=True)
            return
        if op == "report" and self.command == "POST":
            text = body.decode("utf-8", "replace")
            try:
                data = json.loads(text)
            except ValueError:
                data = text
            self.store.record("reports", {
                "host": self.headers.get("Host", ""),
                "origin": self.headers.get("Origin"),
                "scheme": self.scheme,
                "port": self.server.server_address[1],
                "data": data,
                "time": time.time(),
            })
            self.reply_json({"ok": True})
        elif op == "script" and self.command == "POST":
            try:
                script = json.loads(body)
            except ValueError:
                script = None
            if not isinstance(script, dict) or "path" not in script:
                self.reply_json({"error": "a JSON object with a path is needed"}, 400)
                return
            self.store.add_script(script)
            self.reply_json({"ok": True})
        elif op == "reset" and self.command == "POST":
            self.store.reset()
            self.reply_json({"ok": True})
        elif op in ("requests", "reports") and self.command == "GET":
            self.reply_json(self.store.snapshot(op))
        else:
            self.reply_json({"error": "unknown control " + op}, 404)

    def reply_json(self, value, status=200):
        self.reply(status, json.dumps(value).encode(), "application/json", cors=True)

    def reply(self, status, body, content_type, cors=False, extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        for name, value in extra:
            self.send_header(name, value)
        if cors:
            self.cors()
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def scripted(self, script):
        if "body_b64" in script:
            body = base64.b64decode(script["body_b64"])
        else:
            body = script.get("body", "").encode("utf-8")
        time.sleep(script.get("head_delay_ms", 0) / 1000)
        headers = dict(script.get("headers") or {})
        self.send_response(int(script.get("status", 200)))
        if not any(k.lower() == "content-length" for k in headers):
            headers["Content-Length"] = str(len(body))
        headers.setdefault("Cache-Control", "no-store")
        for name, value in headers.items():
            self.send_header(name, value)
        self.end_headers()
        self.wfile.flush()
        delay = script.get("body_delay_ms", 0) / 1000
        split = script.get("body_split", len(body) // 2) if delay else len(body)
        self.wfile.write(body[:split])
        if delay:
            self.wfile.flush()
            time.sleep(delay)
            self.wfile.write(body[split:])

    def static(self, path):
        for root in self.page_roots:
            found = resolve_page(root, path)
            if found:
                with open(found, "rb") as f:
                    data = f.read()
                kind = mimetypes.guess_type(found)[0] or "text/html"
                if kind.startswith("text/") or kind in ("application/javascript", "application/json"):
                    kind += "; charset=utf-8"
                self.reply(200, data, kind)
                return
        self.reply(404, b"not found\n", "text/plain; charset=utf-8")


def resolve_page(root, path):
    """The file under root that path names (a directory gives its index.html), or None."""
    root = os.path.realpath(root)
    candidate = os.path.realpath(os.path.join(root, path.lstrip("/")))
    if candidate != root and not candidate.startswith(root + os.sep):
        return None
    if os.path.isdir(candidate):
        candidate = os.path.join(candidate, "index.html")
    return candidate if os.path.isfile(candidate) else None


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64

    def __init__(self, address, handler, tls=None):
        self.tls = tls
        super().__init__(address, handler)

    def get_request(self):
        sock, addr = super().get_request()
        if self.tls is not None:
            # The handshake happens in the handler thread, so one silent client blocks nobody.
            sock = self.tls.wrap_socket(sock, server_side=True, do_handshake_on_connect=False)
        return sock, addr

    def handle_error(self, request, client_address):
        exc = sys.exc_info()[1]
        if isinstance(exc, (ConnectionError, ssl.SSLError, socket.timeout, TimeoutError)):
            return  # clients that drop the connection are normal for a browser engine
        super().handle_error(request, client_address)


def make_handler(store, page_roots, scheme):
    return type("BoundHandler", (Handler,), {
        "store": store, "page_roots": tuple(page_roots), "scheme": scheme})


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cert", default=os.environ.get("HARNESS_CERT"))
    parser.add_argument("--key", default=os.environ.get("HARNESS_KEY"))
    parser.add_argument("--pages", action="append", default=[],
                        help="extra page directory, searched before the default pages")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--https-port", type=int, action="append", default=None,
                        help="HTTPS port (repeatable; default 443 and 8443)")
    parser.add_argument("--http-port", type=int, action="append", default=None,
                        help="plain HTTP port (repeatable; default 80)")
    args = parser.parse_args()
    if not args.cert or not args.key:
        parser.error("--cert and --key (or HARNESS_CERT/HARNESS_KEY) are required")

    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(args.cert, args.key)
    tls.set_alpn_protocols(["http/1.1"])

    store = Store()
    roots = args.pages + [DEFAULT_PAGES]
    listeners = []
    for port in args.https_port or [443, 8443]:
        listeners.append(Server((args.bind, port), make_handler(store, roots, "https"), tls))
    for port in args.http_port or [80]:
        listeners.append(Server((args.bind, port), make_handler(store, roots, "http")))
    for server in listeners[1:]:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("standin listening", flush=True)
    listeners[0].serve_forever()


if __name__ == "__main__":
    main()
