# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The loupe started by the program under a compositing window manager (openbox with xcompmgr,
and mutter, which composites itself), with a full-screen veil at 60 % over a known picture: the
loupe stays above the veil, can be dragged by its title bar, and copies the colour beneath the
veil, not its blend with the veil."""

import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402

SCREEN = (1024, 768)
LOUPE_PLACE = (700, 450)
LOUPE_SETTINGS = "Veilometer Loupe.txt"


def pattern(x, y):
    """Every pixel differs from its neighbours: an off-by-one shows."""
    return ((x * 4) % 256, (y * 4) % 256, (x * 3 + y * 5) % 256)


def write_pattern(path):
    H.write_bordered_ppm(path, SCREEN, pattern)


def prefs():
    return dict(H.WINDOWED_PREFS, **{"WinTransp PleinEcran": "True", "Slider Transp": "60",
                                     "Lancer Loupe": "True"})


class PatternBackdrop(H.BackdropTestCase):
    """The pattern below every window of a composited desktop (openbox and xcompmgr)."""
    screen = SCREEN

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.workdir = H.make_temp_dir("veilometer-loupe-pattern-")
        cls.addClassCleanup(H.remove_temp_dir, cls.workdir)
        picture = os.path.join(cls.workdir, "pattern.ppm")
        write_pattern(picture)
        cls.show_picture(picture, (300, 200), pattern(300, 200))

    def setUp(self):
        self.display.release_all_keys()


class LoupeAboveVeil:
    """The checks, for any window manager; `origin` is where the picture's pixel (1, 1) lies."""
    origin = (1, 1)

    def expected(self, point):
        return pattern(point[0] - self.origin[0] + 1, point[1] - self.origin[1] + 1)

    def session_with_loupe(self, env=None):
        s = self.session(prefs=prefs(), start=False, env=env)
        s.__enter__()
        self.addCleanup(s.close)
        with open(os.path.join(s.config_home, LOUPE_SETTINGS), "w", encoding="utf-8") as f:
            f.write("Zoom :@: 8\nSize :@: 240, 240\nPlace :@: %d, %d\n" % LOUPE_PLACE)
        s.start()
        loupe = H.wait_for(lambda: next((w for w in s.display.top_windows()
                                         if s.display.text_property(w, "WM_NAME") == "Loupe"
                                         and s.display.is_viewable(w)), None),
                           message="the loupe's window")
        H.wait_for(lambda: "_NET_WM_STATE_FULLSCREEN" in s.display.net_wm_state(s.veil),
                   message="the veil to cover the screen")
        return s, loupe

    def wait_above(self, s, loupe):
        def above():
            order = s.display.stacking()
            return loupe in order and s.veil in order and order.index(loupe) > order.index(s.veil)
        H.wait_for(above, message="the loupe above the veil")


    def test_loupe_stays_above_the_veil_and_moves_by_its_title_bar(self):
        s, loupe = self.session_with_loupe()
        self.assertEqual(s.display.cardinal(s.veil, "_VEILOMETER_VEIL"), 1)
        self.wait_above(s, loupe)
        # Still above once the veil has the focus: a click in it raises it.
        s.focus(s.veil)
        s.settle(0.3)
        self.wait_above(s, loupe)

        # Its status line is not dimmed: the bottom rows of the screen there are the loupe's own.
        g = s.display.geometry(loupe)
        left, right, top, bottom = s.display.frame_extents(loupe)
        self.assertGreater(top, 0, "openbox gives the loupe a title bar")
        start = (g.x + 60, g.y - top // 2)
        s.display.drag(start, (start[0] - 150, start[1] - 100), steps=10)
        moved = H.wait_for(lambda: (lambda m: m if (m.x, m.y) != (g.x, g.y) else None)(s.display.geometry(loupe)),
                           message="the loupe to move")
        self.assertEqual((moved.x, moved.y), (g.x - 150, g.y - 100))
        self.wait_above(s, loupe)

    def test_follows_the_veil_hidden_and_shown_again(self):
        s, loupe = self.session_with_loupe()
        self.wait_above(s, loupe)

        def owner():
            value = s.display.xprop(loupe, "WM_TRANSIENT_FOR")
            return int(value.split("#")[1], 16) if value and "#" in value else None
        self.assertEqual(owner(), s.veil)
        s.click_control("BevButtFront")
        H.wait_for(lambda: not s.display.is_viewable(s.veil), message="the veil to hide")
        H.wait_for(lambda: owner() is None, message="the loupe to let go of the hidden veil")
        s.click_control("BevButtFront")
        H.wait_for(lambda: s.display.is_viewable(s.veil), message="the veil to come back")
        H.wait_for(lambda: owner() == s.veil, message="the loupe to hold on to the veil again")
        self.wait_above(s, loupe)
        point = (311, 211)
        s.display.move(*point)
        H.wait_for(lambda: s.display.screenshot().pixel(*point) != self.expected(point), message="the veil's sheet")
        self.assertEqual(s.display.loupe_colour(loupe), H.hex_text(self.expected(point)))

    def test_copies_the_colour_beneath_the_veil(self):
        for scale in ("1", "2"):
            with self.subTest(scale=scale):
                s, loupe = self.session_with_loupe(env={"QT_SCALE_FACTOR": scale})
                try:
                    self.wait_above(s, loupe)
                    for point in ((300, 200), (301, 200), (123, 457)):
                        s.display.move(*point)
                        H.wait_for(lambda: s.display.pointer() == point, message=f"the pointer at {point}")
                        # The screen shows the blend (once the compositor has drawn the veil, which a
                        # loaded machine may not have done yet); the loupe copies what lies beneath.
                        H.wait_for(lambda: s.display.screenshot().pixel(*point) != self.expected(point),
                                   message="the veil to be up")
                        self.assertEqual(s.display.loupe_colour(loupe), H.hex_text(self.expected(point)), point)
                finally:
                    # Not left running into the next scale, which would hand over to it.
                    s.close()


class OpenboxXcompmgrTest(LoupeAboveVeil, PatternBackdrop):
    pass


class MutterTest(LoupeAboveVeil, unittest.TestCase):
    """mutter on X11 paints its own background: the picture is a window there, wherever mutter
    puts it."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        H.require_tools(*H.X_TOOLS, "mutter", "dbus-run-session", "display")
        cls.display = H.Display(*SCREEN, wm=False)
        cls.addClassCleanup(cls.display.stop)
        with cls.display._log("mutter.log") as log:
            wm = H.start_process(["dbus-run-session", "--", "mutter", "--x11", "--replace", "--sm-disable"],
                                 env=cls.display.env(), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                 start_new_session=True)
        cls.display._procs.append(wm)
        cls.display.wm = wm
        H.wait_for(lambda: "window id" in cls.display.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False),
                   timeout=15 * H.SLOW, message="mutter to manage the screen")
        cls.workdir = H.make_temp_dir("veilometer-loupe-veil-")
        cls.addClassCleanup(H.remove_temp_dir, cls.workdir)
        picture = os.path.join(cls.workdir, "pattern.ppm")
        write_pattern(picture)
        cls.display.show_backdrop(picture)
        backdrop = H.wait_for(lambda: next((w for w in cls.display.top_windows()
                                            if (cls.display.text_property(w, "WM_NAME") or "").startswith("ImageMagick")),
                                           None), message="the picture's window")

        def placed():
            # mutter may move the window after mapping it: its place and its pixels must agree.
            g = cls.display.geometry(backdrop)
            if g.width <= 300 or cls.display.screenshot().pixel(g.x + 300, g.y + 200) != pattern(301, 201):
                return None
            return g
        g = H.wait_for(placed, timeout=15 * H.SLOW, message="the pattern on the screen")
        cls.origin = (g.x, g.y)

    def session(self, **kwargs):
        kwargs.setdefault("display", self.display)
        return H.Session(**kwargs)


if __name__ == "__main__":
    unittest.main()
