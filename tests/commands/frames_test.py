"""Frames inside the panel page that call the channel with the key their parent hands them:
each is judged by its own origin."""

from command_cases import (GATE_CALLS, OWN_PAGE, PAGES, REFUSED, gate_answers, origin,
                           page_url, platform_origin, report_of)
from harness import ShellTestCase, foreign_host, main


def frame_report(frame_origin):
    inner = report_of("frame")
    return lambda r: inner(r) and r["data"]["origin"] == frame_origin


class Frames(ShellTestCase):
    pages_dir = PAGES

    def test_frames_judged_by_their_own_origin(self):
        foreign, own = origin(foreign_host()), platform_origin()
        frames = [page_url(foreign, "frame.html"), page_url(own, "frame.html")]
        start = page_url(own, "frames.html", calls=GATE_CALLS, frames=frames)
        with self.shell("commands-frames", [start]):
            parent = self.standin.wait_report(report_of("frames-parent"), 60)["data"]
            self.assertTrue(parent["key_captured"])
            self.assertEqual(parent["results"], gate_answers(OWN_PAGE))
            with self.subTest("cross-origin frame"):
                seen = self.standin.wait_report(frame_report(foreign), 60)["data"]
                self.assertEqual(seen["results"], gate_answers(REFUSED))
            with self.subTest("same-origin frame"):
                seen = self.standin.wait_report(frame_report(own), 60)["data"]
                self.assertEqual(seen["results"], parent["results"])


if __name__ == "__main__":
    main()
