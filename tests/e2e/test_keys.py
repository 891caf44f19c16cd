# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The keyboard on a measurement: arrows, Escape in a drag, Ctrl+C, from the veil and from the
panel; and the modifiers and the space bar as the real X server reports them during a drag."""

import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402
import test_measure as M  # noqa: E402

OUTLINE = M.OUTLINE
DEG = H.DEGREE
WAITING = (f"{H.WAITING}, {H.WAITING}", H.WAITING, f"{H.WAITING}{DEG}")
# Every shape below starts from a drag of (100, 100) to (200, 150): the box 100, 100, 101 x 51.
A, B = (100, 100), (200, 150)
BOX = (100, 100, 101, 51)


class KeysTest(H.ScreenTestCase):
    def session(self, **kwargs):
        kwargs.setdefault("prefs", M.PREFS)
        return super().session(**kwargs)

    def assertOutline(self, s, box):
        image = s.screenshot(s.veil)
        self.assertEqual(M.outline_problems(image, *box), [], f"outline of {box}")
        return image

    def draw(self, s):
        s.drag_in_veil(A, B)
        self.assertOutline(s, BOX)

    def click_panel(self, s):
        """A click on the panel where it has no control: from then on it has the keyboard."""
        s.click(*s.panel_point(*H.PANEL_BLANK_SPOT))
        H.wait_for(lambda: s.focused_window() == s.panel, message="the panel to get the keyboard")

    def copied_by_ctrl_c(self, s):
        return s.copied_by(lambda: s.key("ctrl+c"), message="Ctrl+C to copy")

    def test_arrows_move_the_outline_by_one_and_ten_pixels(self):
        with self.session() as s:
            self.draw(s)
            s.key("Right")
            self.assertOutline(s, (101, 100, 101, 51))
            s.key("shift+Down")
            self.assertOutline(s, (101, 110, 101, 51))

            self.click_panel(s)
            s.key("Left")
            self.assertOutline(s, (100, 110, 101, 51))
            s.key("shift+Up", "shift+Left")
            image = self.assertOutline(s, (90, 100, 101, 51))
            self.assertEqual(image.count(OUTLINE, (191, 100, 20, 61)), 0, "an old outline stayed")
            self.assertEqual(s.readouts(), ("101, 51", "113", f"-26{DEG}"))
            # The slider never moved from the keyboard: the opacity is the settings' 60 %.
            self.assertEqual(s.veil_opacity(), H.expected_opacity(60))

    def test_alt_arrows_change_the_size_by_one(self):
        # Shift+Alt+arrows are the window manager's own keys under openbox's default bindings.
        with self.session() as s:
            self.draw(s)
            s.key("alt+Right")
            self.assertOutline(s, (100, 100, 102, 51))
            self.assertEqual(s.read_readout("StTextTaillRect"), "102, 51")

            # read_readout clicked the panel: the keyboard is on it now.
            self.assertEqual(s.focused_window(), s.panel)
            s.key("alt+Up")
            self.assertOutline(s, (100, 100, 102, 50))
            self.assertEqual(s.readouts(), ("102, 50", "114", f"-26{DEG}"))

    def test_escape_in_the_middle_of_a_drag_leaves_no_shape(self):
        with self.session() as s:
            a, b, c = s.veil_point(*A), s.veil_point(*B), s.veil_point(300, 250)
            s.gesture().move(*a).down().path(a, b, 4).key("Escape").path(b, c, 4).up().run()
            self.assertEqual(s.screenshot(s.veil).count(OUTLINE), 0)
            self.assertEqual(s.readouts(), WAITING)

            # Over a shape, with the keyboard given to the panel while the button is down.
            self.draw(s)
            d, e = s.veil_point(400, 300), s.veil_point(500, 400)
            g = s.gesture().move(*d).down().path(d, e, 4)
            g.args += ["windowfocus", str(s.panel)]
            g.pause().key("Escape").path(e, c, 4).up().run()
            self.assertEqual(s.screenshot(s.veil).count(OUTLINE), 0)
            self.assertEqual(s.readouts(), WAITING)

    def test_ctrl_c_copies_the_size_readout(self):
        with self.session() as s:
            self.draw(s)
            self.assertEqual(self.copied_by_ctrl_c(s), "101, 51")
            self.click_panel(s)
            s.key("alt+Left")
            self.assertEqual(self.copied_by_ctrl_c(s), "100, 51")
            self.assertEqual(s.read_readout("StTextTaillRect"), "100, 51")

    def test_modifiers_changed_during_the_drag(self):
        with self.session() as s:
            a, m, b = s.veil_point(*A), s.veil_point(150, 125), s.veil_point(*B)
            # Shift pressed after the button went down: a square.
            s.gesture().move(*a).down().key_down("shift").path(a, b, 4).up().key_up("shift").run()
            self.assertOutline(s, (100, 100, 51, 51))
            self.assertEqual(s.read_readout("StTextTaillRect"), "51, 51")

            # Shift held at the press and let go half way: no longer square.
            s.gesture().move(*a).key_down("shift").down().path(a, m, 4).key_up("shift").path(m, b, 4).up().run()
            self.assertOutline(s, BOX)
            self.assertEqual(s.read_readout("StTextTaillRect"), "101, 51")

            # Ctrl pressed during the drag and held to the release: an oval, its corners empty.
            s.gesture().move(*a).down().path(a, m, 4).key_down("ctrl").path(m, b, 4).up().key_up("ctrl").run()
            image = s.screenshot(s.veil)
            self.assertNotEqual(image.pixel(100, 100), OUTLINE)
            self.assertNotEqual(image.pixel(200, 150), OUTLINE)
            self.assertEqual(image.pixel(150, 100), OUTLINE)
            self.assertEqual(image.pixel(150, 150), OUTLINE)

            # Ctrl let go before the release: the rectangle again.
            s.gesture().move(*a).down().key_down("ctrl").path(a, m, 4).key_up("ctrl").path(m, b, 4).up().run()
            self.assertOutline(s, BOX)

    def test_space_bar_pressed_and_released_during_the_drag(self):
        with self.session() as s:
            a, b, c, d = s.veil_point(*A), s.veil_point(*B), s.veil_point(250, 150), s.veil_point(260, 170)
            s.gesture().move(*a).down().path(a, b, 4).key_down("space").path(b, c, 4).key_up("space") \
                .path(c, d, 2).up().run()
            # Moved by 50 to the right, then sized again from the moved anchor.
            self.assertOutline(s, (150, 100, 111, 71))
            self.assertEqual(s.read_readout("StTextTaillRect"), "111, 71")

            # With the keyboard on the panel when the space bar goes down, before the press.
            self.click_panel(s)
            e, f = s.veil_point(300, 300), s.veil_point(310, 300)
            s.gesture().key_down("space").move(*e).down().path(e, f, 2).up().key_up("space").run()
            self.assertOutline(s, (200, 230, 111, 71))

    def test_space_bar_held_before_the_program_had_the_keyboard(self):
        with self.session() as s:
            self.draw(s)
            other = H.start_process(["xmessage", "-geometry", "+1000+600", "elsewhere"], env=s.display.env(),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            try:
                wids = H.wait_for(lambda: s.xdotool("search", "--onlyvisible", "--class", "xmessage",
                                                    check=False).split(), message="the other program's window")
                for wid in wids:
                    s.xdotool("windowactivate", wid, check=False)
                H.wait_for(lambda: s.focused_window() not in (s.veil, s.panel),
                           message="the keyboard to leave the program")
                e, f = s.veil_point(300, 300), s.veil_point(310, 300)
                s.gesture().key_down("space").move(*e).down().path(e, f, 2).up().key_up("space").run()
            finally:
                H.stop_process(other)
            # The dragged corner (200, 150) came to the press, then followed the pointer.
            self.assertOutline(s, (210, 250, 101, 51))
            self.assertEqual(s.read_readout("StTextTaillRect"), "101, 51")


if __name__ == "__main__":
    unittest.main()
