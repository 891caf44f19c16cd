# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The veil under a compositing manager: a sheet seen through, a shape and a label that stay opaque."""

import os
import re
import shutil
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402

OUTLINE = (127, 0, 127)
LABEL_FILL = (110, 0, 110)
SCREEN = (1024, 768)
VEIL = (100, 100, 600, 400)
ENGLISH = {"LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8", "LANGUAGE": "en"}


def pattern(x, y):
    return ((x * 4) % 256, (y * 4) % 256, 200)


def prefs(percent):
    values = dict(H.WINDOWED_PREFS)
    values["Slider Transp"] = str(percent)
    values["Fenetre Transp"] = ",".join(map(str, VEIL))
    return values


def label_box(image, area):
    """The bounds of the label's pill (its fill colour) inside area (left, top, right, bottom)."""
    xs, ys = [], []
    left, top, right, bottom = area
    for y in range(top, bottom):
        for x in range(left, right):
            if image.pixel(x, y) == LABEL_FILL:
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs), max(ys)) if xs else None


def label_numbers(image, box, workdir):
    """The numbers the label shows, read by OCR from the screenshot's region (enlarged four times)."""
    left, top, right, bottom = box
    crop = H.Image(right - left + 3, bottom - top + 3, bytes(
        c for y in range(top - 1, bottom + 2) for x in range(left - 1, right + 2) for c in image.pixel(x, y)))
    source = os.path.join(workdir, "label.png")
    crop.save_png(source)
    big = os.path.join(workdir, "label-big.png")
    subprocess.run(["convert", source, "-filter", "point", "-resize", "400%", "-negate", big], check=True,
                   timeout=H.TOOL_TIMEOUT)
    text = subprocess.run(["tesseract", big, "-", "--psm", "7"], capture_output=True, text=True,
                          timeout=H.TOOL_TIMEOUT * 3, check=True).stdout
    return [int(n) for n in re.findall(r"\d+", text)], text


class SeeThroughTest(H.BackdropTestCase):
    screen = SCREEN
    tools = H.BackdropTestCase.tools + ("convert", "tesseract")

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.workdir = H.make_temp_dir("veilometer-seethrough-")
        cls.addClassCleanup(H.remove_temp_dir, cls.workdir)
        picture = os.path.join(cls.workdir, "pattern.ppm")
        H.write_bordered_ppm(picture, SCREEN, pattern)
        cls.show_picture(picture, (300, 200), pattern(300, 200))

    def test_sheet_fades_while_the_shape_and_label_stay_opaque(self):
        # English: the OCR reads "at" where it takes "à" for a digit.
        with self.session(prefs=prefs(10), env=ENGLISH) as s:
            s.drag_in_veil((100, 80), (219, 111))
            size = s.read_readout("StTextTaillRect")
            self.assertEqual(size, "120, 32")
            shot = s.display.screenshot()
            vx, vy = s.veil_point(0, 0)
            # Outline in full colour on its four sides.
            left, top = vx + 100, vy + 80
            for x, y in ((left, top + 16), (left + 119, top + 16), (left + 60, top), (left + 60, top + 31)):
                self.assertEqual(shot.pixel(x, y), OUTLINE, f"outline at {x},{y}")
            # The sheet: the pattern with one constant colour laid over at 10 %.
            sheet = None
            for x, y in ((vx + 20, vy + 20), (vx + 400, vy + 300), (vx + 350, vy + 40), (vx + 30, vy + 350)):
                seen, under = shot.pixel(x, y), pattern(x, y)
                implied = tuple((c - u * 0.9) / 0.1 for c, u in zip(seen, under))
                sheet = sheet or implied
                for c, u, k in zip(seen, under, sheet):
                    self.assertLessEqual(abs(c - (k * 0.1 + u * 0.9)), 2.5, f"blend at {x},{y}: {seen} over {under}")
            self.assertTrue(all(200 <= k <= 256 for k in sheet), f"a light sheet, not {sheet}")

            # The label says the clipboard's size and the shape's place.
            area = (vx, vy, vx + VEIL[2], vy + VEIL[3])
            box = label_box(shot, area)
            self.assertIsNotNone(box, "no label")
            self.assertGreater(box[0], left + 119, "the label covers the shape")
            numbers, text = label_numbers(shot, box, self.workdir)
            self.assertEqual(numbers, [120, 32, 100, 80], text)

            # Shift+arrow moves the shape, and the label says so.
            s.key("shift+Right")
            s.settle(0.4)
            shot = s.display.screenshot()
            box = label_box(shot, area)
            numbers, text = label_numbers(shot, box, self.workdir)
            self.assertEqual(numbers, [120, 32, 110, 80], text)


if __name__ == "__main__":
    unittest.main()
