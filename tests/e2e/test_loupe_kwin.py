# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""veilometer-loupe in a Plasma Wayland session: kwin_wayland on a virtual output with its
XWayland, a known picture as the background. KWin hands out the screen's pixels only to
programs whose installed desktop entry asks for its screenshot interface: with the loupe's entry
the loupe shows the background and copies its colour; without it the loupe says it cannot."""

import os
import unittest

import harness as H
import wayland_session as W

PLACE = (600, 400)


class KWinLoupeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        H.require_tools("kwin_wayland", "dbus-daemon", "swaybg", "xdotool", "xclip", "import")
        if not os.access(H.loupe_binary(), os.X_OK):
            raise unittest.SkipTest("veilometer-loupe is not built")
        cls.folder = H.make_temp_dir("veilometer-kwin-files-")
        os.chmod(cls.folder, 0o755)
        cls.picture = os.path.join(cls.folder, "background.png")
        W.write_pattern(cls.picture)
        cls.entry = W.loupe_desktop_entry(cls.folder)

    def session(self, entry):
        kwin = W.KWin(self.picture, entry)
        self.addCleanup(kwin.stop)
        return kwin

    def start_loupe(self, kwin):
        proc, wid, rect = kwin.start_loupe(PLACE)
        self.addCleanup(H.stop_process, proc)
        return proc, wid, rect

    def test_shows_the_background_and_copies_its_colour(self):
        kwin = self.session(self.entry)
        proc, wid, rect = self.start_loupe(kwin)
        pointer = kwin.pointer()
        self.assertFalse(rect.contains(pointer), f"the pointer {pointer} lies on the loupe {rect}")
        # Seen in the loupe's window as it drew itself: KWin's own screenshots are for entitled programs.
        W.check_loupe_reads(self, kwin, wid, pointer)
        self.assertIsNone(proc.poll())

    def test_says_so_without_its_desktop_entry(self):
        kwin = self.session(None)
        proc, wid, rect = self.start_loupe(kwin)
        own = H.Rect(0, 0, rect.width, rect.height)

        def notice():
            picture = kwin.window_picture(wid)
            view = (0, 0, rect.width, rect.height - W.STATUS_HEIGHT)
            return picture if picture.count(W.OUTSIDE, view) > rect.width * rect.height // 2 else None
        W.check_notice(self, H.wait_for(notice, message="the loupe's notice"), own)
        self.assertIsNone(proc.poll())


if __name__ == "__main__":
    unittest.main(verbosity=2)
