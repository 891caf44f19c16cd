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

    def test_modifiers_and_space_bar_changed_during_the_drag(self):
        # (case, window with the keyboard, a shape drawn first or None, the gesture in points of
        # the veil, what it leaves: a "rect" or an "oval" in a box, the outline that went away or
        # None, then all three readouts or the size alone as a click copies them, or None).
        # Keys pressed or let go during a drag count from the next pointer event.
        half = (150, 125)
        cases = (
            ("Shift held from the press: a square", "veil", None,
             [("at", (50, 50)), ("key_down", "shift"), ("down",), ("to", (80, 70), 3), ("up",), ("key_up", "shift")],
             "rect", (50, 50, 21, 21), None, ("21, 21", "30", f"-45{DEG}")),
            ("Shift pressed during the drag: a square", "veil", None,
             [("at", (50, 50)), ("down",), ("to", (65, 60), 3), ("key_down", "shift"), ("to", (80, 70), 3), ("up",),
              ("key_up", "shift")],
             "rect", (50, 50, 21, 21), None, ("21, 21", "30", f"-45{DEG}")),
            ("Shift pressed right after the press: a square", "veil", None,
             [("at", A), ("down",), ("key_down", "shift"), ("to", B, 4), ("up",), ("key_up", "shift")],
             "rect", (100, 100, 51, 51), None, "51, 51"),
            ("Shift held at the press and let go during the drag: no longer square", "veil", None,
             [("at", A), ("key_down", "shift"), ("down",), ("to", half, 4), ("key_up", "shift"), ("to", B, 4), ("up",)],
             "rect", BOX, None, ("101, 51", "113", f"-26{DEG}")),
            ("Ctrl pressed during the drag and held to the release: an oval", "veil", None,
             [("at", A), ("down",), ("to", half, 4), ("key_down", "ctrl"), ("to", B, 4), ("up",), ("key_up", "ctrl")],
             "oval", BOX, None, None),
            ("Ctrl let go before the release: the rectangle again", "veil", None,
             [("at", A), ("down",), ("key_down", "ctrl"), ("to", half, 4), ("key_up", "ctrl"), ("to", B, 4), ("up",)],
             "rect", BOX, None, None),
            ("space pressed during the drag, held to the release: moved, the dragged corner under the pointer",
             "veil", None,
             [("at", (600, 400)), ("down",), ("to", (700, 450), 5), ("key_down", "space"), ("to", (750, 450), 5),
              ("up",), ("key_up", "space")],
             "rect", (650, 400, 101, 51), (600, 400, 101, 51), ("101, 51", "113", f"-26{DEG}")),
            ("space held from the press at the corner: moved by exactly the pointer's travel", "veil",
             ((650, 400), (750, 450)),
             [("at", (750, 450)), ("key_down", "space"), ("down",), ("to", (430, 300), 6), ("up",),
              ("key_up", "space")],
             "rect", (330, 250, 101, 51), (650, 400, 101, 51), ("101, 51", "113", f"-26{DEG}")),
            ("space pressed and released during the drag: moved, then sized from the moved anchor", "veil", None,
             [("at", A), ("down",), ("to", B, 4), ("key_down", "space"), ("to", (250, 150), 4), ("key_up", "space"),
              ("to", (260, 170), 2), ("up",)],
             "rect", (150, 100, 111, 71), (100, 100, 101, 51), "111, 71"),
            ("space held from a press away from the shape: its dragged corner comes to the press", "veil",
             ((50, 50), (80, 70)),
             [("at", (200, 200)), ("key_down", "space"), ("down",), ("to", (250, 240), 8), ("up",),
              ("key_up", "space")],
             "rect", (220, 220, 31, 21), (50, 50, 31, 21), ("31, 21", "37", f"-34{DEG}")),
            ("the same with the keyboard on the panel when the space bar goes down", "panel",
             ((150, 100), (260, 170)),
             [("key_down", "space"), ("at", (300, 300)), ("down",), ("to", (310, 300), 2), ("up",),
              ("key_up", "space")],
             "rect", (200, 230, 111, 71), (150, 100, 111, 71), None),
        )
        with self.session() as s:
            for case, keyboard, first, steps, kind, box, gone, copied in cases:
                with self.subTest(case):
                    if first:
                        s.drag_in_veil(*first)
                    if keyboard == "panel":
                        self.click_panel(s)
                    else:
                        s.focus(s.veil)
                    self.gesture(s, steps)
                    image = s.screenshot(s.veil)
                    if kind == "oval":
                        left, top, width, height = box
                        right, bottom, middle = left + width - 1, top + height - 1, left + width // 2
                        self.assertNotEqual(image.pixel(left, top), OUTLINE)
                        self.assertNotEqual(image.pixel(right, bottom), OUTLINE)
                        self.assertEqual(image.pixel(middle, top), OUTLINE)
                        self.assertEqual(image.pixel(middle, bottom), OUTLINE)
                    else:
                        self.assertEqual(H.outline_problems(image, box), [], f"outline of {box}")
                    if gone:
                        self.assertEqual(stale_outline(image, gone, box), [], "the old outline stayed")
                    if isinstance(copied, tuple):
                        self.assertEqual(s.readouts(), copied)
                    elif copied:
                        self.assertEqual(s.read_readout("StTextTaillRect"), copied)

    @staticmethod
    def gesture(s, steps):
        """One gesture from steps: ("at", point) moves there, ("to", point, n) drags there in n
        moves, ("down",) and ("up",) the button, ("key_down", key) and ("key_up", key)."""
        g, here = s.gesture(), None
        for step in steps:
            if step[0] == "at":
                here = s.veil_point(*step[1])
                g.move(*here).pause(H.STEP_PAUSE)
            elif step[0] == "to":
                there = s.veil_point(*step[1])
                g.path(here, there, step[2])
                here = there
            else:
                getattr(g, step[0])(*step[1:])
        g.run()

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
