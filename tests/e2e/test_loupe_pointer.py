# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The loupe started by the program listens for the veil's pointer reports on its socket in the
private runtime folder: a report it is sent moves its centre there, "away" gives the X server's
pointer back, and the program's own reports over the veil keep the copied colour right."""

import os
import socket
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402
from test_loupe_veil import LOUPE_PLACE, LOUPE_SETTINGS, PatternBackdrop, pattern  # noqa: E402

SOCKET_NAME = "veilometer-loupe-pointer.socket"
# Clear of the veil (100, 100, 600 x 400), the panel and the loupe: the picture itself.
BESIDE = (50, 600)
ELSEWHERE = (300, 650)
OVER_VEIL = (301, 257)


class LoupePointerTest(PatternBackdrop):

    def test_reports_move_the_loupe(self):
        # At 2x the veil's reports must still be the desktop's device pixels, as the loupe's are.
        for scale in ("1", "2"):
            with self.subTest(scale=scale):
                self.check_reports(scale)

    def check_reports(self, scale):
        s = self.session(prefs=dict(H.WINDOWED_PREFS, **{"Lancer Loupe": "True"}), start=False,
                         env={"QT_SCALE_FACTOR": scale})
        s.__enter__()
        self.addCleanup(s.close)
        with open(os.path.join(s.config_home, LOUPE_SETTINGS), "w", encoding="utf-8") as f:
            f.write("Zoom :@: 8\nSize :@: 240, 240\nPlace :@: %d, %d\n" % LOUPE_PLACE)
        s.start()
        loupe = H.wait_for(lambda: next((w for w in s.display.top_windows()
                                         if s.display.text_property(w, "WM_NAME") == "Loupe"
                                         and s.display.is_viewable(w)), None),
                           message="the loupe's window")
        path = os.path.join(s.runtime_dir, SOCKET_NAME)
        H.wait_for(lambda: os.path.exists(path), message="the loupe's pointer socket")

        def send(text):
            with socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM) as sender:
                sender.sendto(text.encode(), path)

        s.display.move(*BESIDE)
        H.wait_for(lambda: s.display.pointer() == BESIDE, message="the pointer beside the veil")
        self.assertEqual(s.display.loupe_colour(loupe), H.hex_text(pattern(*BESIDE)))

        # What the program would say over the veil wins over the X server's pointer...
        send("veilometer-pointer 1 at %d %d" % ELSEWHERE)
        self.assertEqual(s.display.loupe_colour(loupe), H.hex_text(pattern(*ELSEWHERE)))
        # ...unless it is no message of the program's.
        send("veilometer-pointer 1 at %d %d " % BESIDE)
        self.assertEqual(s.display.loupe_colour(loupe), H.hex_text(pattern(*ELSEWHERE)))
        send("veilometer-pointer 1 away")
        self.assertEqual(s.display.loupe_colour(loupe), H.hex_text(pattern(*BESIDE)))

        # The program's own reports as the pointer crosses the veil: the colour beneath it.
        s.display.move(*OVER_VEIL)
        H.wait_for(lambda: s.display.pointer() == OVER_VEIL, message="the pointer over the veil")
        self.assertEqual(s.display.loupe_colour(loupe), H.hex_text(pattern(*OVER_VEIL)))
        s.close()


if __name__ == "__main__":
    unittest.main()
