# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The veil's spacing mode on a real screen: what lies beneath a 30 % veil is read without the veil,
so a click on a button makes its box the shape, and a click in the gap between two buttons measures
the gap, at scale 1 and 2, under a compositing manager and without one (where the veil is opaque
on screen and must leave it for the reading)."""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402

BACKGROUND = (247, 248, 250)
SAVE = (45, 108, 223)
CANCEL = (200, 205, 215)


def mockup(scale):
    """Screen size and the two buttons in device pixels: a 120 x 32 "Save" and, 16 pixels to its
    left, a "Cancel" of the same size."""
    screen = (1024 * scale, 768 * scale)
    save = (400 * scale, 300 * scale, 120, 32)
    cancel = (save[0] - 16 - 120, save[1], 120, 32)
    return screen, save, cancel


def write_mockup(path, screen, rects):
    """The picture as the screen will show it: openbox's border takes the first row and column."""
    w, h = screen
    rows = []
    for y in range(1, h + 1):
        row = bytearray(bytes(BACKGROUND) * w)
        for (rx, ry, rw, rh), colour in rects:
            if ry <= y < ry + rh:
                left = max(rx - 1, 0)
                row[left * 3:(rx - 1 + rw) * 3] = bytes(colour) * (rx - 1 + rw - left)
        rows.append(bytes(row))
    with open(path, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (w, h))
        f.write(b"".join(rows))


class SpacingTest(H.BackdropTestCase):
    scale = 1

    @classmethod
    def setUpClass(cls):
        cls.screen, cls.save, cls.cancel = mockup(cls.scale)
        super().setUpClass()
        cls.workdir = H.make_temp_dir("veilometer-spacing-")
        cls.addClassCleanup(H.remove_temp_dir, cls.workdir)
        picture = os.path.join(cls.workdir, "mockup.ppm")
        write_mockup(picture, cls.screen, [(cls.save, SAVE), (cls.cancel, CANCEL)])
        cls.show_picture(picture, (cls.save[0] + 5, cls.save[1] + 5), SAVE)

    def enter_spacing(self, s):
        s.focus(s.veil)
        s.key("e")
        # The veil steps aside for a few frames while what lies beneath is read.
        s.settle(0.6 * H.SLOW)

    def test_click_on_a_button_and_in_a_gap(self):
        # The veil (logical pixels) over both buttons, a 30 % sheet; the panel well away from it.
        prefs = dict(H.WINDOWED_PREFS, **{"Slider Transp": "30", "Fenetre Transp": "150,200,600,300",
                                          "Fenetre Win": "800,500"})
        env = {"QT_SCALE_FACTOR": str(self.scale)} if self.scale != 1 else {}
        with self.session(prefs=prefs, env=env) as s:
            veil = s.display.geometry(s.veil)
            for (x, y, w, h) in (self.save, self.cancel):
                self.assertTrue(veil.x < x and x + w < veil.x + veil.width and veil.y < y
                                and y + h < veil.y + veil.height, f"the veil {veil.as_tuple()} covers the buttons")
            self.assertEqual(veil.width, 600 * self.scale, "the veil is not scaled")

            self.enter_spacing(s)
            x, y = self.save[0] + 10, self.save[1] + 5
            s.display.move(x, y)
            s.settle(0.3)
            # The spans are drawn opaque in the shape's colour, right through the sheet.
            shot = s.display.screenshot()
            self.assertEqual(shot.pixel(self.save[0] + 60, y), (127, 0, 127), "the horizontal span")
            s.display.click(x, y)
            s.settle()
            self.assertEqual(s.read_readout("StTextTaillRect"), "120, 32")

            # Between the buttons: the gap's 16 pixels across.
            self.enter_spacing(s)
            gx, gy = self.save[0] - 8, self.save[1] + 16
            s.display.move(gx, gy)
            s.settle(0.3)
            s.display.click(gx, gy)
            s.settle()
            width, height = s.read_readout("StTextTaillRect").split(", ")
            self.assertEqual(width, "16")
            # Nothing stops the gap's column on the veil: its whole height.
            self.assertEqual(height, str(veil.height))


class ScaledSpacingTest(SpacingTest):
    scale = 2


class UncompositedSpacingTest(SpacingTest):
    compositor = False
    tools = H.X_TOOLS + ("openbox", "display")


if __name__ == "__main__":
    unittest.main()
