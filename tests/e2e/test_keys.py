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

OUTLINE = H.OUTLINE
DEG = H.DEGREE
WAITING = (f"{H.WAITING}, {H.WAITING}", H.WAITING, f"{H.WAITING}{DEG}")
# Every shape below starts from a drag of (100, 100) to (200, 150): the box 100, 100, 101 x 51.
A, B = (100, 100), (200, 150)
BOX = (100, 100, 101, 51)


def edge_pixels(box):
    left, top, width, height = box
    right, bottom = left + width - 1, top + height - 1
    return ({(x, y) for x in range(left, right + 1) for y in (top, bottom)}
            | {(x, y) for y in range(top, bottom + 1) for x in (left, right)})


def stale_outline(image, before, after):
    """Pixels of the outline of before, off the edges of after, that still show the outline."""
    return sorted(p for p in edge_pixels(before) - edge_pixels(after) if image.pixel(*p) == OUTLINE)[:8]


class KeysTest(H.ScreenTestCase):
    def session(self, **kwargs):
        kwargs.setdefault("prefs", M.PREFS)
        return super().session(**kwargs)

    def assertOutline(self, s, box):
        image = s.screenshot(s.veil)
        self.assertEqual(H.outline_problems(image, box), [], f"outline of {box}")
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

    def test_arrows_move_and_size_the_outline_from_either_window(self):
        # (window with the keyboard, keys, the box they leave, the size a click on its readout
        # copies, or None), each step from the box the one before left. The drag leaves the
        # keyboard on the veil, the click on the readout gives it to the panel. Shift+Alt+arrows
        # are the window manager's own keys under openbox's default bindings.
        steps = (("veil", ("Right",), (101, 100, 101, 51), None),
                 ("veil", ("shift+Down",), (101, 110, 101, 51), None),
                 ("veil", ("alt+Right",), (101, 110, 102, 51), "102, 51"),
                 ("panel", ("Left",), (100, 110, 102, 51), None),
                 ("panel", ("shift+Up", "shift+Left"), (90, 100, 102, 51), None),
                 ("panel", ("alt+Up",), (90, 100, 102, 50), None))
        with self.session() as s:
            self.draw(s)
            before = BOX
            for where, keys, box, size in steps:
                with self.subTest(where=where, keys=keys):
                    window = getattr(s, where)
                    H.wait_for(lambda: s.focused_window() == window, message=f"the {where} to have the keyboard")
                    s.key(*keys)
                    image = self.assertOutline(s, box)
                    self.assertEqual(stale_outline(image, before, box), [], "an old outline stayed")
                    if size:
                        self.assertEqual(s.read_readout("StTextTaillRect"), size)
                    before = box
            self.assertEqual(s.readouts(), ("102, 50", "114", f"-26{DEG}"))
            # The slider never moved from the keyboard: the opacity is the settings' 60 %.
            self.assertEqual(s.veil_opacity(), H.expected_opacity(60))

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
