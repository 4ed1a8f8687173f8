"""Opens the shell on the user's own display against the stand-in platform (scripts/run-shell.sh).

Runs inside hermetic.sh with the real /tmp kept, so the X socket is reachable. The shell gets
the user's environment (display, locale) with a demo HOME under the build dir.
"""

import os
import subprocess
import sys

from harness import StandIn, build_dir, shell_binary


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
    with StandIn() as standin:
        print(f"stand-in platform is up (log: {standin.log_path}); starting the shell",
              flush=True)
        code = subprocess.run([shell_binary(), *sys.argv[1:]], env=env).returncode
        print(f"shell exited with {code}; the stand-in served {len(standin.requests())} "
              f"requests and got {len(standin.reports())} page reports", flush=True)
    return code


if __name__ == "__main__":
    sys.exit(main())
