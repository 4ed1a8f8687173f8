"""Opens the shell on the user's own display against the stand-in platform (scripts/run-shell.sh).

Runs inside hermetic.sh with the real /tmp kept, so the X socket is reachable. The shell gets
the user's environment (display, locale) with a demo HOME under the build dir.
"""

import os
import subprocess
import sys

from harness import SessionBus, StandIn, build_dir, shell_binary


def main():
    home = os.path.join(build_dir(), "run-shell-home")
    runtime = os.path.join(home, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime,
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"),
               XDG_CACHE_HOME=os.path.join(home, ".cache"))
    os.makedirs(os.path.join(home, "tmp"), exist_ok=True)
    os.environ["TMPDIR"] = env["TMPDIR"] = os.path.join(home, "tmp")  # the real /tmp stays clean
    # A private session bus: the user's own one, if sudo passed it at all, is another user's.
    bus = SessionBus()
    env["DBUS_SESSION_BUS_ADDRESS"] = bus.address
    with StandIn() as standin:
        print(f"stand-in platform is up (log: {standin.log_path}); starting the shell",
              flush=True)
        shell = subprocess.Popen([shell_binary(), *sys.argv[1:]], env=env)
        try:
            code = shell.wait()
        except KeyboardInterrupt:  # Ctrl-C reached the shell too
            code = shell.wait()
        print(f"shell exited with {code}; the stand-in served {len(standin.requests())} "
              f"requests and got {len(standin.reports())} page reports", flush=True)
    bus.stop()
    return 128 - code if code < 0 else code  # a signal's exit status, as a shell reports it


if __name__ == "__main__":
    sys.exit(main())
