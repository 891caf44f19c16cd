# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The control panel as the window manager and the user see it."""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402


class PanelWindowTest(H.ScreenTestCase):
    def test_first_start_maps_fixed_size_floating_panel(self):
        with self.session() as s:  # no settings file: the first-start note is dismissed
            self.assertEqual(s.text_property(s.panel, "WM_NAME"), "Veilometer")
            g = s.geometry(s.panel)
            self.assertEqual(g.width, H.CONTENT_WIDTH)
            menubar = g.height - H.UNFOLDED_HEIGHT
            self.assertTrue(10 <= menubar <= 60, f"no menu bar above the controls ({g})")
            self.assertIn("_NET_WM_STATE_ABOVE", s.net_wm_state(s.panel))
            hints = s.size_hints(s.panel)
            self.assertEqual(hints.min_size, (g.width, g.height))
            self.assertEqual(hints.max_size, (g.width, g.height))

    def test_start_loads_no_picture_decoder_pdf_or_network_module(self):
        # What a picture, a PDF or a version check needs comes with its first use, not at start.
        with self.session(prefs=H.WINDOWED_PREFS) as s:
            with open(f"/proc/{s.program.pid}/maps", encoding="utf-8", errors="replace") as f:
                mapped = {line.split()[-1] for line in f if "/" in line}
            self.assertEqual([p for p in mapped if "/imageformats/" in p], [])
            self.assertEqual([p for p in mapped if "libQt6Pdf" in p or "libQt6Network" in p], [])

    def test_triangle_folds_to_top_strip_and_back(self):
        with self.session(prefs=H.WINDOWED_PREFS) as s:
            unfolded = s.geometry(s.panel)
            menubar = unfolded.height - H.UNFOLDED_HEIGHT

            s.click_control("DisclosTriang")
            folded = H.wait_for(lambda: (lambda g: g if g.height != unfolded.height else None)(s.geometry(s.panel)),
                                message="the panel to fold")
            self.assertEqual(unfolded.height - folded.height, H.UNFOLDED_HEIGHT - H.FOLDED_HEIGHT)
            self.assertEqual((folded.x, folded.y, folded.width), (unfolded.x, unfolded.y, H.CONTENT_WIDTH))
            H.wait_for(lambda: s.size_hints(s.panel).max_size == (folded.width, folded.height),
                       message="size hints of the folded panel")
            self.assertEqual(s.size_hints(s.panel).min_size, (folded.width, folded.height))

            # The triangle lies in the strip that stays: the same spot unfolds the panel.
            x, y, w, h = H.CONTROLS["DisclosTriang"]
            s.click(folded.x + x + w // 2, folded.y + menubar + y + h // 2)
            H.wait_for(lambda: s.geometry(s.panel) == unfolded, message="the panel to unfold")
            H.wait_for(lambda: s.size_hints(s.panel).min_size == (unfolded.width, unfolded.height),
                       message="size hints of the unfolded panel")

    def test_panel_stays_above_the_active_veil(self):
        prefs = dict(H.WINDOWED_PREFS)
        prefs["Fenetre Transp"] = "400,60,800,600"  # under the panel
        with self.session(prefs=prefs) as s:
            s.click(*s.veil_point(20, 500))
            H.wait_for(lambda: s.active_window() == s.veil, message="the veil to be active")
            order = H.wait_for(lambda: (lambda o: o if s.veil in o and s.panel in o else None)(s.stacking()),
                               message="both windows in the stacking order")
            self.assertGreater(order.index(s.panel), order.index(s.veil), "the veil went above the panel")


class PanelClosingTest(H.ScreenTestCase):
    def test_alt_f4_through_window_manager_ends_with_status_0(self):
        with self.session(prefs=H.WINDOWED_PREFS) as s:
            s.focus(s.panel)
            s.key("alt+F4")  # openbox closes the focused window with WM_DELETE_WINDOW
            self.assertEqual(s.program.wait_exit(), 0)

    def test_frame_close_button_ends_with_status_0(self):
        with self.session(prefs=H.WINDOWED_PREFS) as s:
            g = s.geometry(s.panel)
            left, right, top, bottom = s.frame_extents(s.panel)
            self.assertGreater(top, 0, "the panel has no title bar")
            # openbox's default layout puts the close button last, at the right of the title bar.
            s.click(g.x + g.width + right - 1 - top // 2, g.y - top // 2)
            self.assertEqual(s.program.wait_exit(), 0)

    def test_ctrl_q_ends_with_status_0(self):
        with self.session(prefs=H.WINDOWED_PREFS) as s:
            self.assertEqual(s.quit(), 0)


if __name__ == "__main__":
    unittest.main()
