# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""veilometer-loupe over a native Wayland window in a GNOME session: a headless mutter with its
XWayland and PipeWire, the known pattern shown full screen by a Wayland client (no X window, so
the X side sees neither it nor the pointer over it), the pointer moved by mutter's remote-desktop
service as a real device would. The loupe's cells and the colour it copies are the native
window's pixels around the pointer."""

import os
import unittest

import harness as H
import wayland_session as W

PLACE = (600, 420)
# On the native window, away from the loupe and its title bar.
AWAY = (100, 100)


class NativeWindowLoupeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        H.require_tools("mutter", "pipewire", "dbus-daemon", "xdotool", "xclip", "import")
        if not os.access(H.loupe_binary(), os.X_OK):
            raise unittest.SkipTest("veilometer-loupe is not built")
        W.helper_program("veil-wayland-picture")
        W.helper_program("veil-mutter-pointer")
        W.require_qt_wayland()
        cls.folder = H.make_temp_dir("veilometer-mutter-native-")
        os.chmod(cls.folder, 0o755)
        cls.picture = os.path.join(cls.folder, "pattern.png")
        W.write_pattern(cls.picture)

    @classmethod
    def tearDownClass(cls):
        H.remove_temp_dir(cls.folder)

    def session(self):
        """mutter with the pattern native and full screen, and the loupe; the loupe's process,
        X window and rectangle."""
        mutter = W.Mutter()
        self.addCleanup(mutter.stop)
        picture = mutter.show_native_picture(self.picture)
        self.assertFalse(mutter.run(["xdotool", "search", "--pid", str(picture.pid)], check=False),
                         "the pattern's window is an X window")
        proc, wid, rect = mutter.start_loupe(PLACE)
        self.addCleanup(H.stop_process, proc)
        return mutter, proc, wid, rect

    def test_reads_the_native_window_under_the_pointer(self):
        mutter, proc, wid, rect = self.session()
        # Where the X side left the pointer: mutter gives no cursor data (it aborts drawing the
        # pointer for it), so over a native window the loupe knows the pointer only from there.
        start = mutter.pointer()
        self.assertFalse(rect.contains(start, margin=(8, 48, 8, 8)), f"the pointer {start} lies on the loupe {rect}")
        W.check_loupe_reads(self, mutter, wid, start)
        self.assertIsNone(proc.poll())

    def test_pointer_mover_drives_the_real_pointer(self):
        """The mover's moves are a device's: the X side follows over X windows (here the loupe)
        and loses the pointer over the native window."""
        mutter, proc, wid, rect = self.session()
        inside = [(rect.x + 20, rect.y + 30), (rect.x + rect.width - 15, rect.y + rect.height - 40)]
        for point in inside:
            mutter.move_pointer(*point)
            H.wait_for(lambda: mutter.pointer() == point, message=f"the X pointer at {point}")
        mutter.move_pointer(*AWAY)
        mutter.move_pointer(*inside[0])
        H.wait_for(lambda: mutter.pointer() == inside[0], message=f"the X pointer back at {inside[0]}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
