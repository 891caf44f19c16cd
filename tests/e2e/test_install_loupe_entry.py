# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The loupe's desktop entry as `cmake --install` writes it: KWin hands out screenshots only to
a program whose entry names its installed path and asks for the screenshot interface."""

import configparser
import os
import shlex
import shutil
import subprocess
import unittest

import harness as H


class LoupeEntryTest(unittest.TestCase):
    def test_entry_names_the_installed_loupe_and_asks_for_screenshots(self):
        build = os.environ["VEILOMETER_BUILD"]
        for prefix_name in ("usr", "opt/some where"):
            with self.subTest(prefix=prefix_name):
                root = H.make_temp_dir("veilometer-install-")
                self.addCleanup(H.remove_temp_dir, root)
                prefix = os.path.join(root, prefix_name)
                done = subprocess.run(["cmake", "--install", build, "--prefix", prefix], capture_output=True,
                                      text=True, timeout=120)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                entry = os.path.join(prefix, "share", "applications", "org.example.Veilometer.Loupe.desktop")
                parser = configparser.ConfigParser(interpolation=None)
                parser.optionxform = str
                parser.read(entry, encoding="utf-8")
                section = parser["Desktop Entry"]
                loupe = os.path.join(prefix, "bin", "veilometer-loupe")
                self.assertEqual(shlex.split(section["Exec"]), [loupe])
                self.assertTrue(os.access(loupe, os.X_OK))
                self.assertIn("org.kde.KWin.ScreenShot2",
                              section["X-KDE-DBUS-Restricted-Interfaces"].split(","))
                if shutil.which("desktop-file-validate"):
                    check = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
                    self.assertEqual(check.returncode, 0, check.stdout + check.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
