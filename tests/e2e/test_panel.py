# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The control panel as the window manager and the user see it."""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402
import menubar as M  # noqa: E402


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

    def test_triangle_and_preferences_fold_to_the_top_strip_and_back(self):
        def triangle(s, unfolded):
            # The triangle lies in the strip that stays: the same spot folds and unfolds the panel.
            x, y, w, h = H.CONTROLS["DisclosTriang"]
            menubar = unfolded.height - H.UNFOLDED_HEIGHT
            s.click(unfolded.x + x + w // 2, unfolded.y + menubar + y + h // 2)

        def preferences(s, unfolded):
            M.choose_file_item(s, M.PREFERENCES)

        for name, fold in (("the triangle", triangle), ("Fichier > Préférences…", preferences)):
            with self.subTest(name), self.session(prefs=H.WINDOWED_PREFS) as s:
                unfolded = s.geometry(s.panel)
                fold(s, unfolded)
                folded = H.wait_for(lambda: (lambda g: g if g.height != unfolded.height else None)(s.geometry(s.panel)),
                                    message="the panel to fold")
                self.assertEqual(unfolded.height - folded.height, H.UNFOLDED_HEIGHT - H.FOLDED_HEIGHT)
                self.assertEqual((folded.x, folded.y, folded.width), (unfolded.x, unfolded.y, H.CONTENT_WIDTH))
                H.wait_for(lambda: s.size_hints(s.panel).max_size == (folded.width, folded.height),
                           message="size hints of the folded panel")
                self.assertEqual(s.size_hints(s.panel).min_size, (folded.width, folded.height))

                fold(s, unfolded)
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
    def test_every_way_to_quit_saves_and_ends_with_status_0(self):
        def ctrl_q_in(window):
            def run(s):
                s.focus(getattr(s, window))
                s.key("ctrl+q")
            return run

        def quit_item(s):
            M.choose_file_item(s, M.QUIT)

        def alt_f4(s):
            s.focus(s.panel)
            s.key("alt+F4")  # openbox closes the focused window with WM_DELETE_WINDOW

        def close_button(s):
            g = s.geometry(s.panel)
            left, right, top, bottom = s.frame_extents(s.panel)
            self.assertGreater(top, 0, "the panel has no title bar")
            # openbox's default layout puts the close button last, at the right of the title bar.
            s.click(g.x + g.width + right - 1 - top // 2, g.y - top // 2)

        routes = {"Ctrl+Q in the panel": ctrl_q_in("panel"), "Ctrl+Q in the veil": ctrl_q_in("veil"),
                  "Fichier > Quitter": quit_item, "Alt+F4 through the window manager": alt_f4,
                  "the frame's close button": close_button}
        for name, route in routes.items():
            with self.subTest(name):
                with self.session(prefs=dict(H.WINDOWED_PREFS, **{"Slider Transp": "42"})) as s:
                    os.remove(s.prefs_path())
                    route(s)
                    self.assertEqual(s.program.wait_exit(), 0)
                    prefs = s.read_prefs()
                    self.assertIsNotNone(prefs, "no settings written")
                    self.assertEqual((prefs["Slider Transp"], prefs["Fenetre Transp"]), ("42", "100,100,600,400"))


if __name__ == "__main__":
    unittest.main()
