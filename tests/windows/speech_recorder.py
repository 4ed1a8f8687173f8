"""A recording stand-in for the speech dispatcher's client, installed as spd-say on a PATH.

Each run appends {"pid", "args", "event": "start" | "end"} lines to its log. While the hold
file exists, a speaking run (anything but the cancel run "-C") keeps running, so a test can
see whether the shell waited for it: a reply that arrives while a held run has not ended was
not waited for.
"""

import contextlib
import json
import os
import sys

from harness import scratch_dir

SCRIPT = """#!{python}
import json, os, sys, time
def record(event):
    line = json.dumps({{"pid": os.getpid(), "args": sys.argv[1:], "event": event}}) + "\\n"
    with open({log!r}, "a", encoding="utf-8") as f:
        f.write(line)
record("start")
if sys.argv[1:] != ["-C"]:
    while os.path.exists({hold!r}):
        time.sleep(0.05)
record("end")
"""


class SpeechRecorder:
    def __init__(self):
        self.root = scratch_dir("spd-say.")
        self.log = os.path.join(self.root, "runs.jsonl")
        self.hold_file = os.path.join(self.root, "hold")

    def install(self, directory):
        """Writes spd-say into directory (which then belongs on the shell's PATH)."""
        path = os.path.join(directory, "spd-say")
        with open(path, "w") as f:
            f.write(SCRIPT.format(python=sys.executable, log=self.log, hold=self.hold_file))
        os.chmod(path, 0o755)
        return path

    def path_with(self):
        """A PATH whose first directory holds the recorder."""
        directory = scratch_dir("spd-bin.")
        self.install(directory)
        return directory + os.pathsep + os.environ["PATH"]

    @staticmethod
    def path_without():
        """A PATH with only `which` on it: no speech client, whatever the machine has."""
        directory = scratch_dir("no-spd-bin.")
        os.symlink(os.path.realpath("/usr/bin/which"), os.path.join(directory, "which"))
        return directory

    def runs(self):
        """[{"args": [...], "ended": bool}] in the order the runs started."""
        if not os.path.exists(self.log):
            return []
        runs, by_pid = [], {}
        with open(self.log, encoding="utf-8") as f:
            for line in f:
                event = json.loads(line)
                if event["event"] == "start":
                    by_pid[event["pid"]] = {"args": event["args"], "ended": False}
                    runs.append(by_pid[event["pid"]])
                elif event["pid"] in by_pid:
                    by_pid[event["pid"]]["ended"] = True
        return runs

    def args(self):
        return [run["args"] for run in self.runs()]

    def clear(self):
        with contextlib.suppress(FileNotFoundError):
            os.remove(self.log)

    @contextlib.contextmanager
    def hold(self):
        """Speaking runs started inside keep running until the block ends."""
        open(self.hold_file, "w").close()
        try:
            yield
        finally:
            os.remove(self.hold_file)
