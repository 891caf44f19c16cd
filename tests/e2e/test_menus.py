# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The panel's menu bar used with the mouse, and the shortcuts that act from either window."""

import os
import re
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402

W, DEG = H.WAITING, H.DEGREE
ERASED = (f"{W}, {W}", W, f"{W}{DEG}")
OUTLINE = (127, 0, 127)
FOLD = H.UNFOLDED_HEIGHT - H.FOLDED_HEIGHT
FICHIER, EDITION = 0, 1  # menus in menu-bar order
FICHIER_ITEMS = 3  # "Choisir une application…", "Préférences…", "Quitter"
# "Effacer", "Copier", a separator's line, "Couleur", "Étiquette", "Unités", a separator's line,
# "Espacement"
EDITION_ITEMS = 8


def spans(flags, gap):
    """(first, last) index of each run of true flags, runs closer than gap joined."""
    runs = []
    for i, flag in enumerate(flags):
        if not flag:
            continue
        if runs and i - runs[-1][1] <= gap:
            runs[-1][1] = i
        else:
            runs.append([i, i])
    return [tuple(r) for r in runs]


def differs(pixel, background, tolerance=30):
    return any(abs(p - q) > tolerance for p, q in zip(pixel, background))


class MenuTestCase(H.ScreenTestCase):
    def session(self, **kwargs):
        kwargs.setdefault("prefs", H.WINDOWED_PREFS)
        return super().session(**kwargs)

    def menu_titles(self, s):
        """Screen x of the middle of each menu's title, from the text drawn in the menu bar."""
        bar = s.menubar_rect()
        image = s.screenshot(s.panel)
        inked = [any(sum(image.pixel(x, y)) < 300 for y in range(bar.height)) for x in range(bar.width)]
        titles = spans(inked, gap=6)
        self.assertEqual(len(titles), 2, f"menu titles at {titles}")
        return [bar.x + (a + b) // 2 for a, b in titles]

    def open_popup(self, s):
        """The shown pop-up window hanging from the menu bar: (id, geometry), or None."""
        if not s.program.running():
            return None
        bar = s.menubar_rect()
        for w in s.xdotool("search", "--onlyvisible", "--pid", s.program.pid, check=False).split():
            info = s.run(["xwininfo", "-id", w], check=False)  # empty once the window is gone
            if "Override Redirect State: yes" not in info:
                continue
            g = H.Rect(*(int(re.search(r"^\s*" + label + r":\s+(-?\d+)", info, re.M).group(1)) for label in
                         ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")))
            if g.y == bar.y + bar.height:
                return int(w), g
        return None

    def items(self, s, popup):
        """(screen rect, enabled) of each item of an open menu, top to bottom, or None while the
        menu is not drawn yet (no frame round it). Enabled text is near black, disabled greyed."""
        wid, g = popup
        image = s.screenshot(wid)
        ring = {image.pixel(x, y) for x in range(image.width) for y in (0, image.height - 1)}
        ring |= {image.pixel(x, y) for x in (0, image.width - 1) for y in range(image.height)}
        inset = 3  # inside the frame
        background = image.pixel(inset, inset)
        if len(ring) != 1 or background in ring:
            return None  # what lay under the window before the menu was painted
        rows = range(inset, image.height - inset)
        cols = range(inset, image.width - inset)
        inked = [any(differs(image.pixel(x, y), background) for x in cols) for y in rows]
        result = []
        for top, bottom in spans(inked, gap=3):
            top, bottom = top + inset, bottom + inset
            darkest = min(max(image.pixel(x, y)) for y in range(top, bottom + 1) for x in cols)
            result.append((H.Rect(g.x, g.y + top, g.width, bottom - top + 1), darkest < 100))
        return result

    def open_menu(self, s, index, count):
        """Clicks a menu's title and returns its items once all count of them are drawn."""
        bar = s.menubar_rect()
        s.click(self.menu_titles(s)[index], bar.y + bar.height // 2)
        popup = H.wait_for(lambda: self.open_popup(s), message="the menu to open")
        return H.wait_for(lambda: (lambda i: i if i and len(i) == count else None)(self.items(s, popup)),
                          message=f"{count} menu items drawn")

    def choose(self, s, item):
        rect, enabled = item
        s.click(rect.x + rect.width // 3, rect.y + rect.height // 2)
        H.wait_for(lambda: self.open_popup(s) is None, message="the menu to close")

    def close_menu(self, s):
        s.key("Escape")
        H.wait_for(lambda: self.open_popup(s) is None, message="the menu to close")


class MenuItemsTest(MenuTestCase):
    def test_file_commands_enabled_once_started(self):
        for prefs, case in ((None, "first start, after the note"), (H.WINDOWED_PREFS, "later start")):
            with self.subTest(case):
                with self.session(prefs=prefs) as s:
                    items = self.open_menu(s, FICHIER, FICHIER_ITEMS)
                    self.assertEqual([enabled for rect, enabled in items], [True] * FICHIER_ITEMS)
                    self.close_menu(s)

    def test_clear_enabled_only_with_a_shape_and_erases_it(self):
        with self.session() as s:
            clear, copy = self.open_menu(s, EDITION, EDITION_ITEMS)[:2]
            self.assertFalse(clear[1], "Effacer enabled with no shape on the veil")
            self.assertFalse(copy[1], "Copier enabled with no shape on the veil")
            self.close_menu(s)

            s.drag_in_veil((50, 50), (80, 70))
            self.assertEqual(s.readouts(), ("31, 21", "37", f"-34{DEG}"))
            s.set_clipboard("kept")
            clear, copy = self.open_menu(s, EDITION, EDITION_ITEMS)[:2]
            self.assertTrue(copy[1], "Copier disabled with a shape on the veil")
            self.choose(s, copy)
            H.wait_for(lambda: s.clipboard() == "31, 21", message="Copier to copy the size")
            clear, copy = self.open_menu(s, EDITION, EDITION_ITEMS)[:2]
            self.assertTrue(clear[1], "Effacer disabled with a shape on the veil")
            self.choose(s, clear)
            H.wait_for(lambda: s.screenshot(s.veil).count(OUTLINE) == 0, message="the shape to go")
            self.assertEqual(s.readouts(), ERASED)

    def test_preferences_folds_and_unfolds_the_panel(self):
        with self.session() as s:
            unfolded = s.geometry(s.panel)
            self.choose(s, self.open_menu(s, FICHIER, FICHIER_ITEMS)[1])
            H.wait_for(lambda: s.geometry(s.panel).height == unfolded.height - FOLD, message="the panel to fold")
            self.choose(s, self.open_menu(s, FICHIER, FICHIER_ITEMS)[1])
            H.wait_for(lambda: s.geometry(s.panel) == unfolded, message="the panel to unfold")


class QuitTest(MenuTestCase):
    def test_every_way_to_quit_saves_and_ends_with_status_0(self):
        def ctrl_q_in(window):
            def run(s):
                s.focus(getattr(s, window))
                s.key("ctrl+q")
            return run

        def quit_item(s):
            self.choose(s, self.open_menu(s, FICHIER, FICHIER_ITEMS)[2])

        routes = {"Ctrl+Q in the panel": ctrl_q_in("panel"), "Ctrl+Q in the veil": ctrl_q_in("veil"),
                  "Fichier > Quitter": quit_item}
        for name, route in routes.items():
            with self.subTest(name):
                with self.session(prefs=dict(H.WINDOWED_PREFS, **{"Slider Transp": "42"})) as s:
                    os.remove(s.prefs_path())
                    route(s)
                    self.assertEqual(s.program.wait_exit(), 0)
                    prefs = s.read_prefs()
                    self.assertIsNotNone(prefs, "no settings written")
                    self.assertEqual((prefs["Slider Transp"], prefs["Fenetre Transp"]), ("42", "100,100,600,400"))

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
