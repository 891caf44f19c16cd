# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The veil on a screen scaled by 2: measures in device pixels whatever the drag's start phase,
lengths in points when display.conf asks, the outline on the screen's own pixels."""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402

SCALE = 2
# Logical geometry, as the settings file keeps it: a 600 x 400 veil (1200 x 800 device pixels),
# the panel to its right.
PREFS = dict(H.WINDOWED_PREFS, **{"Fenetre Win": "720,100"})
VEIL = (600, 400)
BOX = (120, 32)


def write_display_conf(session, units):
    folder = os.path.join(session.config_home, "veilometer")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "display.conf"), "w", encoding="utf-8") as f:
        f.write(f"[display]\nunits={units}\n")


class ScaledScreen(H.ScreenTestCase):
    screen = (2048, 1280)

    def scaled_session(self, units="pixels", env=None):
        s = self.session(prefs=PREFS, start=False, env=env if env is not None else {"QT_SCALE_FACTOR": str(SCALE)})
        s.__enter__()
        self.addCleanup(s.__exit__, None, None, None)
        write_display_conf(s, units)
        s.start()
        return s

    def assertScaled(self, s):
        veil = s.display.geometry(s.veil)
        self.assertEqual((veil.width, veil.height), (VEIL[0] * SCALE, VEIL[1] * SCALE), "the veil is not scaled")

    def measure_phases(self, s, expected):
        self.assertScaled(s)
        for phase in range(8):
            with self.subTest(phase=phase):
                left, top = 101 + phase, 51 + 3 * phase
                end = (left + BOX[0] - 1, top + BOX[1] - 1)
                s.drag_in_veil((left, top), end)
                s.settle()
                self.assertEqual(s.read_readout("StTextTaillRect"), expected)
                problems = H.outline_problems(s.screenshot(s.veil), (left, top, *BOX))
                self.assertEqual(problems, [], f"outline of the box at {left},{top}")

    def test_outline_on_the_device_pixels_of_the_box(self):
        # Both ends on even device pixels, which Qt's rounded logical positions reach exactly.
        s = self.scaled_session()
        self.assertScaled(s)
        left, top = 100, 50
        s.drag_in_veil((left, top), (left + 120, top + 32))
        s.settle()
        self.assertEqual(s.read_readout("StTextTaillRect"), "121, 33")
        self.assertEqual(H.outline_problems(s.screenshot(s.veil), (left, top, 121, 33)), [])

    # Qt 6.4's X11 platform hands widgets pointer positions rounded to whole logical pixels: the
    # odd device pixels are reached through the X input events' own coordinates.
    def test_pixels_from_eight_start_phases(self):
        s = self.scaled_session()
        self.measure_phases(s, "120, 32")

    def test_points_from_eight_start_phases(self):
        s = self.scaled_session(units="points")
        self.measure_phases(s, "60, 16")

    def test_xft_dpi_192(self):
        # Qt's X11 platform takes the ratio from Xft.dpi when nothing else sets it.
        self.display.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER",
                          "Xft.dpi:\t192\n"])
        self.addCleanup(self.display.run, ["xprop", "-root", "-remove", "RESOURCE_MANAGER"], check=False)
        s = self.scaled_session(env={})
        veil = s.display.geometry(s.veil)
        if veil.width != VEIL[0] * SCALE:
            self.skipTest(f"Qt did not scale by Xft.dpi here (veil {veil.width} pixels wide)")
        self.measure_phases(s, "120, 32")


if __name__ == "__main__":
    unittest.main()
