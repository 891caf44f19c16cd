# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program's language follows the user's locale: English for an English one, French otherwise,
with Qt's own dialogs in the same language."""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402
import menubar as M  # noqa: E402

FRENCH_PROMPT = "S\u00e9lectionnez une image :"
ENGLISH_PROMPT = "Select a picture:"
# VEILOMETER_E2E_SHOTS=folder keeps screenshots of the panel, its menu and the file chooser.
SHOTS = os.environ.get("VEILOMETER_E2E_SHOTS")


class LanguageTest(H.ScreenTestCase):
    def locale_session(self, locale):
        # Only LANG speaks: the settings that would override it are cleared (empty is unset).
        env = {"LANG": locale, "LC_ALL": "", "LC_MESSAGES": "", "LANGUAGE": ""}
        return self.session(prefs=H.WINDOWED_PREFS, env=env)

    def shot(self, s, name, wid="root"):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            s.screenshot(wid, path=os.path.join(SHOTS, name + ".png"))

    def menu_title_widths(self, s):
        """Widths of the menu titles as drawn in the panel's menu bar, left to right."""
        titles = M.title_spans(s)
        return [b - a + 1 for a, b in titles], titles

    def chooser_title(self, s, locale):
        """Opens the picture chooser from the panel and returns its title; closes it again."""
        s.click_control("BevButtImgFd")
        chooser = s.program.wait_window("dialog")
        title = s.text_property(chooser, "_NET_WM_NAME")
        s.settle(0.5)
        self.shot(s, f"chooser-{locale}")
        s.focus(chooser)
        s.key("Escape")
        H.wait_for(lambda: not s.program.find("dialog"), message="the chooser to close")
        return title

    def test_the_locale_chooses_the_language_of_texts_menus_and_dialogs(self):
        cases = (
            ("en_US.UTF-8", ENGLISH_PROMPT),
            ("en_GB", ENGLISH_PROMPT),
            ("fr_FR.UTF-8", FRENCH_PROMPT),
            ("de_DE.UTF-8", FRENCH_PROMPT),
            ("C.UTF-8", FRENCH_PROMPT),
        )
        widths = {}
        for locale, prompt in cases:
            with self.subTest(locale=locale):
                with self.locale_session(locale) as s:
                    widths[locale], titles = self.menu_title_widths(s)
                    if SHOTS:
                        bar = s.menubar_rect()
                        s.click(bar.x + sum(titles[0]) // 2, bar.y + bar.height // 2)
                        s.settle(0.5)
                        self.shot(s, f"menu-{locale}")
                        s.key("Escape")
                    self.assertEqual(self.chooser_title(s, locale), prompt)
                    self.assertEqual(s.quit(), 0)
        # "File" and "Edit" are drawn narrower than "Fichier" and "Édition"; every French run
        # draws the same menu bar.
        french = widths["fr_FR.UTF-8"]
        for locale in ("de_DE.UTF-8", "C.UTF-8"):
            self.assertEqual(widths[locale], french, locale)
        for locale in ("en_US.UTF-8", "en_GB"):
            self.assertTrue(all(e < f for e, f in zip(widths[locale], french)),
                            f"{locale} menu titles {widths[locale]} against French {french}")


if __name__ == "__main__":
    unittest.main()
