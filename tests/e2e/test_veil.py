"""The veil driven with a real mouse and keyboard; readouts read back through the clipboard."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402

OUTLINE = (127, 0, 127)
W = H.WAITING
ERASED = (f"{W}, {W}", W, f"{W}\u00b0")
VEIL_BOUNDS = (100, 100, 600, 400)  # WINDOWED_PREFS


def assert_outline(test, image, left, top, width, height):
    """The rectangle outline covers left..left+width-1, top..top+height-1 and nothing just outside."""
    right, bottom = left + width - 1, top + height - 1
    mid_x, mid_y = (left + right) // 2, (top + bottom) // 2
    for x, y in ((left, mid_y), (right, mid_y), (mid_x, top), (mid_x, bottom)):
        test.assertEqual(image.pixel(x, y), OUTLINE, f"no outline at {x},{y}")
    for x, y in ((left - 1, mid_y), (right + 1, mid_y), (mid_x, top - 1), (mid_x, bottom + 1)):
        test.assertNotEqual(image.pixel(x, y), OUTLINE, f"outline spills to {x},{y}")


class VeilTestCase(unittest.TestCase):
    def setUp(self):
        H.require_tools("Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "xclip", "import")

    def session(self, **kwargs):
        kwargs.setdefault("prefs", H.WINDOWED_PREFS)
        return H.Session(**kwargs)


class ShapeTrackingTest(VeilTestCase):
    def test_shift_held_from_the_press_draws_a_square(self):
        with self.session() as s:
            s.drag_in_veil((50, 50), (80, 70), hold=["shift"])
            self.assertEqual(s.readouts(), ("21, 21", "30", "-45\u00b0"))

    def test_shift_read_afresh_at_every_drag_event(self):
        with self.session() as s:
            # Pressed only once the button is down: the next drag event squares the shape.
            s.move(*s.veil_point(50, 50))
            s.mouse_down()
            s.move_in_steps(s.veil_point(50, 50), s.veil_point(65, 60), 3)
            s.key_down("shift")
            s.move_in_steps(s.veil_point(65, 60), s.veil_point(80, 70), 3)
            s.mouse_up()
            s.key_up("shift")
            s.settle()
            self.assertEqual(s.readouts(), ("21, 21", "30", "-45\u00b0"))

            # Held at the press and let go before the release: no square constraint.
            s.move(*s.veil_point(50, 50))
            s.key_down("shift")
            s.mouse_down()
            s.move_in_steps(s.veil_point(50, 50), s.veil_point(65, 60), 3)
            s.key_up("shift")
            s.move_in_steps(s.veil_point(65, 60), s.veil_point(80, 70), 3)
            s.mouse_up()
            s.settle()
            self.assertEqual(s.readouts(), ("31, 21", "37", "-34\u00b0"))

    def test_space_bar_moves_the_shape_without_resizing_it(self):
        with self.session() as s:
            s.drag_in_veil((50, 50), (80, 70))
            assert_outline(self, s.screenshot(s.veil), 50, 50, 31, 21)

            s.key_down("space")
            try:
                # The pointer one pixel past the box's bottom-right corner pulls the box along.
                s.drag_in_veil((200, 200), (250, 240))
            finally:
                s.key_up("space")
            image = s.screenshot(s.veil)
            assert_outline(self, image, 219, 219, 31, 21)
            self.assertEqual(image.count(OUTLINE, (40, 40, 60, 40)), 0, "the old outline stayed")
            self.assertEqual(s.readouts(), ("31, 21", "37", "-34\u00b0"))

    def test_escape_erases_only_when_the_button_is_up(self):
        with self.session() as s:
            start, end = s.veil_point(100, 100), s.veil_point(90, 95)
            s.move(*start)
            s.mouse_down()
            s.move_in_steps(start, end, 4)
            s.key("Escape")  # ignored while the button is down
            s.mouse_up()
            s.settle()
            self.assertGreater(s.screenshot(s.veil).count(OUTLINE), 0, "no shape drawn")

            s.key("Escape")
            s.settle()
            self.assertEqual(s.screenshot(s.veil).count(OUTLINE), 0, "the shape is still drawn")
            self.assertEqual(s.readouts(), ERASED)


class ReadoutCopyTest(VeilTestCase):
    def test_click_copies_exact_text_and_release_outside_copies_nothing(self):
        with self.session() as s:
            self.assertEqual(s.read_readout("StTextTaillRect"), ERASED[0])
            s.drag_in_veil((100, 100), (90, 95))
            self.assertEqual(s.readouts(), ("11, 6", "13", "152\u00b0"))

            s.set_clipboard("kept")
            r = s.control_rect("StTextTaillRect")
            s.move(*r.center())
            s.mouse_down()
            s.move_in_steps(r.center(), s.panel_point(*H.PANEL_BLANK_SPOT), 3)
            s.mouse_up()
            # The press on one readout and a release on another copies nothing either.
            d = s.control_rect("StTextDiagRect")
            s.move(*r.center())
            s.mouse_down()
            s.move_in_steps(r.center(), d.center(), 3)
            s.mouse_up()
            s.settle(0.3)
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
            s.click_control("SliderTransp", at=(w - 2, h // 2))  # a page toward the click
            self.assertOpacity(s, 80)
            s.key("Left", "Left", "Left")
            self.assertOpacity(s, 77)
            s.key("Home")
            self.assertOpacity(s, 0)

            # Dragging the thumb reports on the way, not only at the release.
            r = s.control_rect("SliderTransp")
            thumb = (r.x + 3, r.y + h // 2)
            s.move(*thumb)
            s.mouse_down()
            s.move_in_steps(thumb, (r.x + w // 2, thumb[1]), 4)
            s.settle(0.2)
            midway = s.veil_opacity() / 0xFFFFFFFF * 100
            s.move_in_steps((r.x + w // 2, thumb[1]), (r.x + w + 100, thumb[1]), 4)
            s.mouse_up()
            self.assertTrue(20 < midway < 80, f"opacity {midway:.1f}% while the thumb is midway")
            self.assertOpacity(s, 100)


class FrontButtonTest(VeilTestCase):
    def alt_click_front(self, s):
        s.click_control("BevButtFront", hold_after_press=["alt"])

    def test_alt_click_switches_full_screen_and_back_to_the_same_bounds(self):
        with self.session() as s:
            s.click(*s.veil_point(300, 300))  # the user has just measured something
            self.assertEqual(s.geometry(s.veil).as_tuple(), VEIL_BOUNDS)

            self.alt_click_front(s)
            screen = (0, 0, s.width, s.height)
            try:
                H.wait_for(lambda: s.geometry(s.veil).as_tuple() == screen, timeout=3, message="a full-screen veil")
            except H.HarnessError:
                self.fail(f"veil at {s.geometry(s.veil)} after an Alt-click on the front button")
            self.assertIn("_NET_WM_STATE_FULLSCREEN", s.net_wm_state(s.veil))
            self.assertEqual(s.size_hints(s.veil).max_size, (s.width, s.height))

            self.alt_click_front(s)
            try:
                H.wait_for(lambda: s.geometry(s.veil).as_tuple() == VEIL_BOUNDS, timeout=3,
                           message="the windowed veil")
            except H.HarnessError:
                self.fail(f"veil at {s.geometry(s.veil)} after the second Alt-click")
            self.assertNotIn("_NET_WM_STATE_FULLSCREEN", s.net_wm_state(s.veil))
            hints = s.size_hints(s.veil)
            self.assertEqual((hints.min_size, hints.max_size), ((72, 64), (32000, 32000)))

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

    def test_first_start_veil_covers_the_screen(self):
        with self.session(prefs=None) as s:
            screen = (0, 0, s.width, s.height)
            try:
                H.wait_for(lambda: s.geometry(s.veil).as_tuple() == screen, timeout=3,
                           message="a full-screen veil")
            except H.HarnessError:
                self.fail(f"veil at {s.geometry(s.veil)} on the first start, want the whole screen")
            self.assertIn("_NET_WM_STATE_FULLSCREEN", s.net_wm_state(s.veil))


if __name__ == "__main__":
    unittest.main()
