# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measurements to the pixel: the angle of equal sides, and a centred shape moved with the space bar
(the space bar's other moves: test_keys)."""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402

OUTLINE = H.OUTLINE
DEG = H.DEGREE
# A veil wide and high enough for the points below, clear of the panel at 900,100.
PREFS = dict(H.WINDOWED_PREFS, **{"Fenetre Transp": "20,40,860,600"})


class MeasureTest(H.ScreenTestCase):
    def session(self, **kwargs):
        kwargs.setdefault("prefs", PREFS)
        return super().session(**kwargs)

    def assertOutline(self, s, box):
        image = s.screenshot(s.veil)
        problems = H.outline_problems(image, box)
        self.assertEqual(problems, [], f"outline of {box}")
        return image

    def test_equal_sides_read_45_degrees_without_shift(self):
        with self.session() as s:
            s.drag_in_veil((100, 100), (200, 200))
            self.assertEqual(s.readouts(), ("101, 101", "143", f"-45{DEG}"))
            s.drag_in_veil((300, 300), (200, 200))
            self.assertEqual(s.read_readout("StTextAngRect"), f"135{DEG}")

    def test_move_right_after_a_centred_drag(self):
        with self.session() as s:
            a, b, c = s.veil_point(300, 300), s.veil_point(340, 320), s.veil_point(390, 320)
            # Alt after the press (the window manager takes Alt + press) and let go before the
            # space bar goes down: no drag event comes in between, so the shape stays centred.
            s.gesture().move(*a).down().key_down("alt").path(a, b, 4).key_up("alt").key_down("space") \
                .path(b, c, 4).up().key_up("space").run()
            self.assertOutline(s, (310, 280, 81, 41))
            self.assertEqual(s.readouts(), ("81, 41", "91", f"-26{DEG}"))


if __name__ == "__main__":
    unittest.main()
