# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""veilometer-loupe in a GNOME Wayland session: a headless mutter with its XWayland and a PipeWire
daemon. XWayland's root cannot be read there, so whatever the loupe shows came through mutter's
screen cast. The picture is an X window under mutter's title bar; the loupe's cells must be its pixels
around the pointer, and the colour it copies the one under the pointer. Without PipeWire, or once
PipeWire has gone, the loupe says it cannot read the screen."""

import os
import unittest

import harness as H
import wayland_session as W

PLACE = (600, 420)


def picture_origin(mutter):
    """Where mutter put the picture's pixel (0, 0): under its title bar."""
    out = mutter.run(["xwininfo", "-name", "ImageMagick: background.png"]).decode()
    values = dict(line.strip().split(":", 1) for line in out.splitlines() if "Absolute upper-left" in line)
    return int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])


class MutterLoupeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        H.require_tools("mutter", "pipewire", "dbus-daemon", "display", "xdotool", "xclip", "xwininfo", "import")
        if not os.access(H.loupe_binary(), os.X_OK):
            raise unittest.SkipTest("veilometer-loupe is not built")
        cls.folder = H.make_temp_dir("veilometer-mutter-files-")
        os.chmod(cls.folder, 0o755)
        cls.picture = os.path.join(cls.folder, "background.png")
        W.write_pattern(cls.picture)

    def session(self, pipewire=True):
        mutter = W.Mutter(pipewire)
        self.addCleanup(mutter.stop)
        mutter.start(["display", "-geometry", "+0+0", "-borderwidth", "0", self.picture], "picture.log")
        H.wait_for(lambda: mutter.run(["xdotool", "search", "--onlyvisible", "--name", "ImageMagick"], check=False),
                   message="the picture's window")
        return mutter

    def start_loupe(self, mutter):
        proc, wid, rect = mutter.start_loupe(PLACE)
        self.addCleanup(H.stop_process, proc)
        return proc, wid, rect

    def wait_for_notice(self, mutter, wid, rect):
        """The notice once it shows; else the last picture is checked, to say what is wrong."""
        own = H.Rect(0, 0, rect.width, rect.height)
        last = []

        def notice():
            last[:] = [mutter.window_picture(wid)]
            try:
                W.check_notice(self, last[0], own)
            except AssertionError:
                return False
            return True
        try:
            H.wait_for(notice, message="the loupe's notice")
        except H.HarnessError:
            W.check_notice(self, last[0], own)
            raise

    def test_shows_the_screen_through_the_screen_cast(self):
        mutter = self.session()
        self.assertIsNone(mutter.run(["import", "-window", "root", "-depth", "8", "ppm:-"], check=False),
                          "XWayland's root can be read here: the test would not tell the screen cast's pixels apart")
        proc, wid, rect = self.start_loupe(mutter)
        pointer = mutter.pointer()
        self.assertFalse(rect.contains(pointer, margin=(8, 40, 8, 8)), f"the pointer {pointer} lies on the loupe {rect}")
        origin = picture_origin(mutter)
        W.check_loupe_reads(self, mutter, wid, pointer, colour_at=lambda x, y: W.pattern(x - origin[0], y - origin[1]))
        self.assertIsNone(proc.poll())

    def test_says_so_without_pipewire(self):
        mutter = self.session(pipewire=False)
        proc, wid, rect = self.start_loupe(mutter)
        self.wait_for_notice(mutter, wid, rect)
        self.assertIsNone(proc.poll())

    def test_says_so_when_pipewire_goes(self):
        mutter = self.session()
        proc, wid, rect = self.start_loupe(mutter)
        origin = picture_origin(mutter)
        # The screen in the loupe: it copies the colour under the pointer.
        W.check_loupe_copies(self, mutter, wid, mutter.pointer(),
                             colour_at=lambda x, y: W.pattern(x - origin[0], y - origin[1]))
        mutter.stop_pipewire()
        # Not the last frame kept, nor an empty view: the notice.
        self.wait_for_notice(mutter, wid, rect)
        self.assertIsNone(proc.poll())


if __name__ == "__main__":
    unittest.main(verbosity=2)
