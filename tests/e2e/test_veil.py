# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The veil driven with a real mouse and keyboard; readouts read back through the clipboard."""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402

OUTLINE = H.OUTLINE
W, DEG = H.WAITING, H.DEGREE
ERASED = (f"{W}, {W}", W, f"{W}{DEG}")
VEIL_BOUNDS = (100, 100, 600, 400)  # from WINDOWED_PREFS


class VeilTestCase(H.ScreenTestCase):
    def session(self, **kwargs):
        kwargs.setdefault("prefs", H.WINDOWED_PREFS)
        return super().session(**kwargs)


class ShapeTrackingTest(VeilTestCase):
    def test_escape_erases_only_when_the_button_is_up(self):
        with self.session() as s:
            a, b = s.veil_point(100, 100), s.veil_point(90, 95)
            # Backspace is ignored mid-drag (Escape cancels the drag: test_keys).
            s.gesture().move(*a).down().path(a, b, 4).key("BackSpace").up().run()
            self.assertGreater(s.screenshot(s.veil).count(OUTLINE), 0, "no shape drawn")

            s.key("Escape")
            H.wait_for(lambda: s.screenshot(s.veil).count(OUTLINE) == 0, timeout=3, message="the shape to go")
            self.assertEqual(s.readouts(), ERASED)


class ReadoutCopyTest(VeilTestCase):
    def test_click_copies_exact_text_and_release_elsewhere_copies_nothing(self):
        with self.session() as s:
            self.assertEqual(s.read_readout("StTextTaillRect"), ERASED[0])
            s.drag_in_veil((100, 100), (90, 95))
            self.assertEqual(s.readouts(), ("11, 6", "13", f"152{DEG}"))

            s.set_clipboard("kept")
            size = s.control_rect("StTextTaillRect").center()
            blank = s.panel_point(*H.PANEL_BLANK_SPOT)
            diag = s.control_rect("StTextDiagRect").center()
            # Released off the label, then released on another readout: neither copies.
            s.gesture().move(*size).down().path(size, blank, 3).up().run()
            s.gesture().move(*size).down().path(size, diag, 3).up().run()
            s.settle()
            self.assertEqual(s.clipboard(), "kept")


class OpacityTest(VeilTestCase):
    def assertOpacity(self, s, percent):
        want = H.expected_opacity(percent)

        def near():
            value = s.veil_opacity()
            return value is not None and abs(value - want) <= H.OPACITY_STEP + 1
        try:
            H.wait_for(near, timeout=3, message=f"opacity {percent}%")
        except H.HarnessError:
            self.fail(f"veil opacity {s.veil_opacity()}, want about {want} ({percent}%)")

    def test_slider_sets_the_veil_opacity(self):
        with self.session() as s:
            self.assertOpacity(s, 60)  # from the settings file
            x, y, w, h = H.CONTROLS["SliderTransp"]
            s.click_control("SliderTransp", at=(w - 2, h // 2))  # one page toward the click
            self.assertOpacity(s, 80)
            # The keyboard belongs to the measurement, never to the slider.
            s.key("Left", "Left", "Left", "Home")
            self.assertOpacity(s, 80)
            for _ in range(4):
                s.click_control("SliderTransp", at=(2, h // 2))
            self.assertOpacity(s, 0)

            # Dragging the thumb reports on the way, not only at the release.
            r = s.control_rect("SliderTransp")
            thumb, middle, beyond = (r.x + 3, r.y + h // 2), (r.x + w // 2, r.y + h // 2), (r.x + w + 100, r.y + h // 2)
            s.gesture().move(*thumb).down().path(thumb, middle, 4).pause().run(keep_held=True)
            midway = s.veil_opacity() / 0xFFFFFFFF * 100
            s.gesture().path(middle, beyond, 4).up().run()
            self.assertTrue(20 < midway < 80, f"opacity {midway:.1f}% while the thumb is midway")
            self.assertOpacity(s, 100)


class FullScreenTest(VeilTestCase):
    def test_alt_click_on_front_button_switches_full_screen_and_back_to_the_same_bounds(self):
        with self.session() as s:
            s.click(*s.veil_point(300, 300))  # the user has just measured something
            self.assertEqual(s.geometry(s.veil).as_tuple(), VEIL_BOUNDS)

            s.click_control("BevButtFront", hold_after_press=["alt"])
            screen = (0, 0, s.width, s.height)
            try:
                H.wait_for(lambda: s.geometry(s.veil).as_tuple() == screen, timeout=3, message="a full-screen veil")
            except H.HarnessError:
                self.fail(f"veil at {s.geometry(s.veil)} after an Alt-click on the front button")
            self.assertIn("_NET_WM_STATE_FULLSCREEN", s.net_wm_state(s.veil))
            self.assertEqual(s.size_hints(s.veil).max_size, (s.width, s.height))

            s.click_control("BevButtFront", hold_after_press=["alt"])
            try:
                H.wait_for(lambda: s.geometry(s.veil).as_tuple() == VEIL_BOUNDS, timeout=3,
                           message="the windowed veil")
            except H.HarnessError:
                self.fail(f"veil at {s.geometry(s.veil)} after the second Alt-click")
            self.assertNotIn("_NET_WM_STATE_FULLSCREEN", s.net_wm_state(s.veil))
            hints = s.size_hints(s.veil)
            self.assertEqual((hints.min_size, hints.max_size), ((72, 64), (32000, 32000)))

    def test_first_start_veil_covers_the_screen(self):
        with self.session(prefs=None) as s:
            screen = (0, 0, s.width, s.height)
            try:
                H.wait_for(lambda: s.geometry(s.veil).as_tuple() == screen, timeout=3, message="a full-screen veil")
            except H.HarnessError:
                self.fail(f"veil at {s.geometry(s.veil)} on the first start, want the whole screen")
            self.assertIn("_NET_WM_STATE_FULLSCREEN", s.net_wm_state(s.veil))


class FullScreenOnTwoScreensTest(VeilTestCase):
    """Two screens side by side, of different sizes: full screen covers the one the pointer is on
    when it is chosen, which need not be the veil's."""

    FIRST, SECOND = (0, 0, 1280, 1024), (1280, 0, 1024, 768)
    screen = (2304, 1024)
    monitors = (FIRST, SECOND)
    tools = VeilTestCase.tools + ("xrandr",)

    def test_alt_click_covers_the_pointer_screen_and_comes_back(self):
        # The front button is Alt-clicked on the panel: the panel's screen is the pointer's. The
        # settings file places both windows on the main screen; one is moved to the second.
        cases = (("veil on the first screen, panel on the second", "panel", (1500, 100), self.SECOND),
                 ("veil on the second screen, panel on the first", "veil", (1400, 100), self.FIRST))
        for name, moved, to, covered in cases:
            with self.subTest(name), self.session() as s:
                self.move_onto_second_screen(s, getattr(s, moved), to)
                windowed = s.geometry(s.veil).as_tuple()
                s.alt_click_front(covered, "full screen")
                x, y, w, h = covered
                px, py = s.display.pointer()
                self.assertTrue(x <= px < x + w and y <= py < y + h, f"pointer at {px},{py}")
                self.assertIn("_NET_WM_STATE_FULLSCREEN", s.net_wm_state(s.veil))
                self.assertEqual(s.size_hints(s.veil).max_size, (w, h))

                s.alt_click_front(windowed, "back to the window")

                # Quitting while full screen keeps the window's bounds, not the moved ones.
                s.alt_click_front(covered, "full screen again")
                self.assertEqual(s.quit(), 0)
                prefs = s.read_prefs()
                self.assertEqual((prefs["WinTransp PleinEcran"], prefs["Fenetre Transp"]),
                                 ("True", ",".join(map(str, windowed))))

    def move_onto_second_screen(self, s, wid, to):
        s.display.xdotool("windowmove", "--sync", wid, *to)
        x, y, w, h = self.SECOND
        try:
            H.wait_for(lambda: x <= s.geometry(wid).x and s.geometry(wid).x + s.geometry(wid).width <= x + w,
                       timeout=3, message="the window on the second screen")
        except H.HarnessError:
            self.fail(f"window at {s.geometry(wid)} after a move to {to}")
        s.settle()


class FrontButtonTest(VeilTestCase):
    def test_click_hides_the_front_veil_and_brings_it_back(self):
        with self.session() as s:
            s.click(*s.veil_point(300, 300))
            H.wait_for(lambda: s.active_window() == s.veil, message="the veil to be active")
            s.click_control("BevButtFront")
            try:
                H.wait_for(lambda: not s.is_viewable(s.veil), timeout=3, message="the veil to hide")
            except H.HarnessError:
                self.fail("a click on the front button left the front veil on screen")
            s.click_control("BevButtFront")
            H.wait_for(lambda: s.is_viewable(s.veil), message="the veil to come back")
            self.assertEqual(s.geometry(s.veil).as_tuple(), VEIL_BOUNDS)


if __name__ == "__main__":
    unittest.main()
