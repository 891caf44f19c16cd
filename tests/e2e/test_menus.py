# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The panel's menu bar used with the mouse: which items are enabled when, what they do, and
Ctrl+Q held back while a dialog is up. Quitting and folding by every route: test_panel."""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402
import menubar as M  # noqa: E402

W, DEG = H.WAITING, H.DEGREE
ERASED = (f"{W}, {W}", W, f"{W}{DEG}")
OUTLINE = H.OUTLINE


class MenuTestCase(H.ScreenTestCase):
    def session(self, **kwargs):
        kwargs.setdefault("prefs", H.WINDOWED_PREFS)
        return super().session(**kwargs)


class MenuItemsTest(MenuTestCase):
    def test_file_commands_enabled_once_started(self):
        for prefs, case in ((None, "first start, after the note"), (H.WINDOWED_PREFS, "later start")):
            with self.subTest(case):
                with self.session(prefs=prefs) as s:
                    items = M.open_menu(s, M.FICHIER, M.FICHIER_ITEMS)
                    self.assertEqual([enabled for rect, enabled in items], [True] * M.FICHIER_ITEMS)
                    M.close_menu(s)

    def test_clear_enabled_only_with_a_shape_and_erases_it(self):
        with self.session() as s:
            clear, copy = M.open_menu(s, M.EDITION, M.EDITION_ITEMS)[:2]
            self.assertFalse(clear[1], "Effacer enabled with no shape on the veil")
            self.assertFalse(copy[1], "Copier enabled with no shape on the veil")
            M.close_menu(s)

            s.drag_in_veil((50, 50), (80, 70))
            self.assertEqual(s.readouts(), ("31, 21", "37", f"-34{DEG}"))
            s.set_clipboard("kept")
            clear, copy = M.open_menu(s, M.EDITION, M.EDITION_ITEMS)[:2]
            self.assertTrue(copy[1], "Copier disabled with a shape on the veil")
            M.choose(s, copy)
            H.wait_for(lambda: s.clipboard() == "31, 21", message="Copier to copy the size")
            clear, copy = M.open_menu(s, M.EDITION, M.EDITION_ITEMS)[:2]
            self.assertTrue(clear[1], "Effacer disabled with a shape on the veil")
            M.choose(s, clear)
            H.wait_for(lambda: s.screenshot(s.veil).count(OUTLINE) == 0, message="the shape to go")
            self.assertEqual(s.readouts(), ERASED)


class QuitTest(MenuTestCase):
    def test_ctrl_q_does_nothing_while_the_picture_chooser_is_up(self):
        with self.session() as s:
            os.remove(s.prefs_path())
            s.click_control("BevButtImgFd")
            chooser = s.program.wait_window("dialog")
            s.focus(chooser)
            s.key("ctrl+q", "Escape")  # Escape cancels the chooser
            H.wait_for(lambda: not s.program.find("dialog"), message="the chooser to close")
            self.assertEqual(s.read_readout("StTextTaillRect"), ERASED[0])  # the program still answers
            self.assertIsNone(s.read_prefs(), "settings written while the chooser was up")
            self.assertEqual(s.quit(), 0)
            self.assertIsNotNone(s.read_prefs())


if __name__ == "__main__":
    unittest.main()
