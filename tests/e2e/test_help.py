# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""--help and the usage error of both programs speak the locale's language: French unless the
locale is English, LC_ALL over LANG, and no display needed."""

import os
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree

LOCALE_VARS = ("LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE")

# (variables, language)
LOCALES = (
    ({"LANG": "en_US.UTF-8"}, "en"),
    ({"LANG": "fr_FR.UTF-8"}, "fr"),
    ({"LANG": "C.UTF-8"}, "fr"),
    ({"LANG": "de_DE.UTF-8"}, "fr"),
    ({"LANG": "fr_FR.UTF-8", "LC_ALL": "en_GB.UTF-8"}, "en"),
    ({"LANG": "en_US.UTF-8", "LC_ALL": "fr_CA.UTF-8"}, "fr"),
    ({"LANG": "de_DE.UTF-8", "LANGUAGE": "en:fr"}, "en"),
)

HELP_START = {
    ("veilometer", "en"): "Usage: veilometer [options]\nMeasure things on the screen",
    ("veilometer", "fr"): "Utilisation : veilometer [options]\nMesure ce qui est \u00e0 l'\u00e9cran",
    ("veilometer-loupe", "en"): "Usage: veilometer-loupe [options]\nShows the screen around the pointer",
    ("veilometer-loupe", "fr"): "Utilisation : veilometer-loupe [options]\nMontre l'\u00e9cran autour du pointeur",
}

UNKNOWN = {
    "en": "{0}: unknown option 'bogus'.\nTry '{0} --help' for more information.\n",
    "fr": "{0}: option inconnue \u00ab\u00a0bogus\u00a0\u00bb.\nEssayez \u00ab\u00a0{0} --help\u00a0\u00bb pour en savoir plus.\n",
}


def binary(name):
    build = os.environ.get("VEILOMETER_BUILD") or os.path.dirname(os.environ.get("VEILOMETER_BIN", ""))
    return os.path.join(build, name)


class HelpLanguageTest(unittest.TestCase):
    def run_program(self, name, args, variables):
        env = {k: v for k, v in os.environ.items()
               if k not in LOCALE_VARS + ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env.update(variables)
        return subprocess.run([binary(name), *args], env=env, capture_output=True, stdin=subprocess.DEVNULL,
                              timeout=30)

    def test_help_and_usage_error_in_the_locales_language(self):
        for name in ("veilometer", "veilometer-loupe"):
            for variables, language in LOCALES:
                with self.subTest(program=name, locale=variables):
                    shown = self.run_program(name, ["--help"], variables)
                    self.assertEqual(shown.returncode, 0, shown.stderr)
                    self.assertEqual(shown.stderr, b"")
                    text = shown.stdout.decode("utf-8")
                    self.assertTrue(text.startswith(HELP_START[(name, language)]), text)
                    self.assertIn("--version", text)

                    failed = self.run_program(name, ["--bogus"], variables)
                    self.assertEqual((failed.returncode, failed.stdout), (2, b""))
                    self.assertEqual(failed.stderr.decode("utf-8"), UNKNOWN[language].format(name))


if __name__ == "__main__":
    unittest.main()
