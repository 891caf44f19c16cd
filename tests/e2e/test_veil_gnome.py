# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program in a GNOME Wayland session (a headless mutter with its XWayland and PipeWire),
over a known picture in an X window: a drag measures to the pixel, the veil is seen through
(read back through the loupe, whose pixels come from mutter's screen cast, since XWayland's root
is black there), and the panel stays above the veil while the loupe is active."""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402
import wayland_session as W  # noqa: E402

VEIL = (100, 100, 400, 300)
LOUPE_PLACE = (600, 420)


class MutterVeilTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        H.require_tools("mutter", "pipewire", "dbus-daemon", "display", "xdotool", "xclip", "xprop", "xwininfo",
                        "import")
        if not os.access(H.loupe_binary(), os.X_OK):
            raise unittest.SkipTest("veilometer-loupe is not built")
        folder = H.make_temp_dir("veilometer-mutter-files-")
        cls.addClassCleanup(H.remove_temp_dir, folder)
        os.chmod(folder, 0o755)
        cls.picture = os.path.join(folder, "background.png")
        W.write_pattern(cls.picture)

    def session(self, prefs=None):
        """mutter with the picture, the loupe's settings and the program; the session, the program."""
        mutter = W.Mutter()
        self.addCleanup(mutter.stop)
        mutter.start(["display", "-geometry", "+0+0", "-borderwidth", "0", self.picture], "picture.log")
        H.wait_for(lambda: mutter.run(["xdotool", "search", "--onlyvisible", "--name", "ImageMagick"], check=False),
                   message="the picture's window")
        mutter.write_loupe_settings(LOUPE_PLACE)
        program = mutter.start_veilometer(VEIL, prefs=prefs)
        self.addCleanup(H.stop_process, program.proc)
        return mutter, program

    def test_drag_copies_the_exact_size(self):
        mutter, program = self.session()
        W.check_measures(self, mutter, program)

    def test_veil_shows_the_picture_through_it(self):
        mutter, program = self.session({"Lancer Loupe": "True", "Slider Transp": "60"})
        loupe = mutter.program_loupe()
        frame = mutter.content_rect(mutter.xdotool("search", "--onlyvisible", "--name", "ImageMagick").split()[0])

        def under(x, y):
            return W.pattern(x - frame.x, y - frame.y)
        # Nothing drawn yet: no outline nor label near the pointer, which the loupe would show.
        W.check_veil_in_loupe(self, mutter, loupe, program.veil_point(300, 60), under)

    def test_veil_keeps_its_place_over_hiding_and_showing(self):
        mutter, program = self.session()
        place = mutter.geometry(program.veil)
        for cycle in range(3):
            # The front button hides the veil in front, and brings it back.
            mutter.gesture().move(*program.veil_point(300, 60)).pause(H.STEP_PAUSE).down().up().run()
            program.click_control("BevButtFront")
            H.wait_for(lambda: not mutter.is_viewable(program.veil), message=f"the veil hidden ({cycle})")
            program.click_control("BevButtFront")
            H.wait_for(lambda: mutter.is_viewable(program.veil), message=f"the veil back ({cycle})")
            H.wait_for(lambda: mutter.geometry(program.veil) == place, timeout=3,
                       message=f"the veil back at {place} ({cycle}), not at {mutter.geometry(program.veil)}")

    def test_panel_stays_above_the_veil_while_the_loupe_is_active(self):
        mutter, program = self.session()
        program.click_control("CheckBoxLoupe")
        loupe = mutter.program_loupe()
        mutter.xdotool("windowactivate", loupe, check=False)

        def active():
            out = mutter.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"]).decode()
            return out.rstrip().endswith(hex(int(loupe)))
        H.wait_for(active, message="the loupe active")
        order = mutter.stacking()
        panel, veil = int(program.panel), int(program.veil)
        self.assertIn(panel, order, "the panel is no longer managed")
        self.assertGreater(order.index(panel), order.index(veil), f"the panel under the veil: {order}")
        self.assertIn("IsViewable", mutter.run(["xwininfo", "-id", program.panel]).decode())


if __name__ == "__main__":
    unittest.main(verbosity=2)
