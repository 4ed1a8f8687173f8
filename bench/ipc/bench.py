"""IPC round-trip benchmark driver; run it through bench/ipc/run.sh (inside hermetic.sh).

Opens page.html in the real shell, which calls one of its inline commands over and over, and
in the bare echo program (ipc_echo_shell), which answers every call over the same channel
without router or access check; prints calls per second, p50 and p99 latency of each and
their ratio. Rounds alternate between the two so that drift hits both alike.
"""

import argparse
import json
import os
import statistics
import urllib.parse

from harness import Display, Shell, StandIn, platform_host

PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "page.html")
PATH = "/bench/ipc/"
# Cross-origin isolation gives the page a fine-grained performance.now() (1 ms otherwise).
HEADERS = {"Content-Type": "text/html; charset=utf-8", "Cross-Origin-Opener-Policy": "same-origin",
           "Cross-Origin-Embedder-Policy": "require-corp"}


def measure(standin, display, binary, cmd, n, warmup):
    standin.reset()
    with open(PAGE, "rb") as f:
        standin.script(PATH, headers=HEADERS, body=f.read())
    query = urllib.parse.urlencode({"cmd": cmd, "n": n, "warmup": warmup})
    os.environ["VEMSO_SHELL_BIN"] = binary  # the program harness.Shell starts
    with Shell(display, [f"https://{platform_host()}{PATH}?{query}"]) as shell:
        try:
            report = standin.wait_report(
                lambda r: isinstance(r["data"], dict) and r["data"].get("page") == "ipc-bench",
                timeout=600)["data"]
        except TimeoutError:
            raise RuntimeError(f"{binary} did not report:\n{shell.stderr}") from None
    if "error" in report:
        raise RuntimeError(f"{binary} {cmd}: {report['error']}")
    return report


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--command", default="vemso_gate_open",
                        help="the shell's inline command to call (default: %(default)s)")
    parser.add_argument("--calls", type=int, default=5000)
    parser.add_argument("--warmup", type=int, default=500)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--json", action="store_true", help="print every round's report too")
    args = parser.parse_args()
    programs = {"echo": (os.environ["VEMSO_IPC_ECHO_BIN"], "echo"),
                "shell": (os.environ["VEMSO_SHELL_BIN"], args.command)}

    runs = {side: [] for side in programs}
    with StandIn() as standin, Display() as display:
        for _ in range(args.rounds):
            for side, (binary, cmd) in programs.items():
                runs[side].append(measure(standin, display, binary, cmd, args.calls, args.warmup))

    def median(side, key):
        return statistics.median(r[key] for r in runs[side])

    steps = {r["timer_step_ms"] for side in runs.values() for r in side}
    print(f"{args.rounds} rounds of {args.calls} sequential calls after {args.warmup} warm-up "
          f"calls; page timer step {max(steps) * 1000:.0f} us; medians of the rounds")
    print(f"{'':28}{'calls/s':>10}{'p50 ms':>10}{'p99 ms':>10}")
    for side, label in (("echo", "bare echo"), ("shell", f"shell: {args.command}")):
        print(f"{label:28}{median(side, 'calls_per_s'):>10.0f}{median(side, 'p50_ms'):>10.3f}"
              f"{median(side, 'p99_ms'):>10.3f}")
    print("shell / bare echo:          "
          f"time per call {median('echo', 'calls_per_s') / median('shell', 'calls_per_s'):.2f}x, "
          f"p50 {median('shell', 'p50_ms') / median('echo', 'p50_ms'):.2f}x, "
          f"p99 {median('shell', 'p99_ms') / median('echo', 'p99_ms'):.2f}x "
          "(target: at most 1.5x)")
    if args.json:
        print(json.dumps(runs, indent=1))


if __name__ == "__main__":
    main()
