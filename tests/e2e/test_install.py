# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program installed into a prefix, as `cmake --install` (and `make install`) lays it out."""

import os
import re
import shutil
import subprocess
import sys
import unittest
from unittest import mock

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402

APP_ID = "org.example.Veilometer"


def project_version(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        return re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.+)$", f.read(), re.M).group(1)


def without_display(extra=None):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(extra or {})
    return env


class InstalledTestCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.build = os.environ["VEILOMETER_BUILD"]
        cls.root = H.make_temp_dir("veilometer-install-")
        cls.addClassCleanup(H.remove_temp_dir, cls.root)
        cls.prefix = os.path.join(cls.root, "usr")
        done = subprocess.run(["cmake", "--install", cls.build, "--prefix", cls.prefix], capture_output=True,
                              text=True, timeout=120)
        if done.returncode != 0:
            raise AssertionError("cmake --install failed:\n" + done.stdout + done.stderr)
        cls.bin = os.path.join(cls.prefix, "bin", "veilometer")
        cls.loupe = os.path.join(cls.prefix, "bin", "veilometer-loupe")

    def installed(self, *parts):
        return os.path.join(self.prefix, *parts)

    def run_installed(self, *args, env=None):
        return subprocess.run([self.bin, *args], env=env or without_display(), capture_output=True, text=True,
                              stdin=subprocess.DEVNULL, timeout=30)


class InstalledFilesTest(InstalledTestCase):
    def test_files_are_where_desktops_look_for_them(self):
        for parts in (("bin", "veilometer"),
                      ("share", "applications", APP_ID + ".desktop"),
                      ("share", "icons", "hicolor", "scalable", "apps", APP_ID + ".svg"),
                      ("share", "metainfo", APP_ID + ".metainfo.xml"),
                      ("share", "man", "man1", "veilometer.1.gz"),
                      ("share", "man", "man1", "veilometer-loupe.1.gz"),
                      ("share", "doc", "veilometer", "copyright")):
            with self.subTest("/".join(parts)):
                self.assertTrue(os.path.isfile(self.installed(*parts)))
        self.assertTrue(os.access(self.bin, os.X_OK))

    def test_desktop_entry_and_metadata_validate(self):
        H.require_tools("desktop-file-validate", "appstreamcli")
        desktop = self.installed("share", "applications", APP_ID + ".desktop")
        metainfo = self.installed("share", "metainfo", APP_ID + ".metainfo.xml")
        for args in (["desktop-file-validate", desktop], ["appstreamcli", "validate", "--no-net", metainfo]):
            with self.subTest(args[0]):
                done = subprocess.run(args, capture_output=True, text=True, timeout=60)
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        with open(metainfo, encoding="utf-8") as f:
            self.assertIn(f'<release version="{project_version(self.build)}"', f.read())

    def test_desktop_entry_names_the_program_its_icon_and_window_class(self):
        entry = {}
        with open(self.installed("share", "applications", APP_ID + ".desktop"), encoding="utf-8") as f:
            for line in f:
                key, sep, value = line.rstrip("\n").partition("=")
                if sep:
                    entry[key] = value
        self.assertEqual(entry["Exec"], "veilometer")
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertEqual(entry["StartupWMClass"], "Veilometer")  # the class of the program's windows
        self.assertEqual(entry["Categories"], "Graphics;")  # one main category: listed once in menus
        self.assertNotEqual(entry["Comment"], entry["Comment[en]"])

    def test_manual_page_reads_cleanly(self):
        H.require_tools("man")
        for name in ("veilometer", "veilometer-loupe"):
            with self.subTest(name):
                page = self.installed("share", "man", "man1", name + ".1.gz")
                done = subprocess.run(["man", "--warnings", "-l", page], capture_output=True, text=True,
                                      timeout=60, env=dict(os.environ, MANWIDTH="80", MAN_DISABLE_SECCOMP="1"))
                self.assertEqual(done.returncode, 0, done.stderr)
                self.assertEqual(done.stderr, "")
                self.assertIn("--version", done.stdout)


class InstalledCommandLineTest(InstalledTestCase):
    def test_help_and_version_need_no_display(self):
        version = self.run_installed("--version")
        self.assertEqual((version.returncode, version.stdout, version.stderr),
                         (0, f"Veilometer {project_version(self.build)}\n", ""))
        help_text = self.run_installed("--help")
        self.assertEqual(help_text.returncode, 0, help_text.stderr)
        # The C locale keeps the program's own language.
        self.assertTrue(help_text.stdout.startswith("Utilisation : veilometer [options]\n"), help_text.stdout)
        self.assertIn("--version", help_text.stdout)

    def test_errors_are_one_plain_message_and_a_status(self):
        cases = (
            (("--bogus",), {}, 2,
             "veilometer: option inconnue \u00ab\u00a0bogus\u00a0\u00bb.\n"
             "Essayez \u00ab\u00a0veilometer --help\u00a0\u00bb pour en savoir plus.\n"),
            ((), {}, 1, "veilometer: cannot open the display: DISPLAY is not set\n"),
            # Display 0 of a folder that holds no X server: nothing listens there.
            ((), {"DISPLAY": "unix:" + os.path.join(self.root, "no-x-server")}, 1, None),
            (("-display", ":4999"), {}, 1, 'veilometer: cannot open the display ":4999"\n'),
        )
        for args, env, status, message in cases:
            with self.subTest(args=args, env=env):
                done = self.run_installed(*args, env=without_display(env))
                self.assertEqual(done.returncode, status, done.stderr)
                self.assertEqual(done.stdout, "")
                if message is None:
                    self.assertRegex(done.stderr, r'^veilometer: cannot open the display "[^"\n]+"\n$')
                else:
                    self.assertEqual(done.stderr, message)


class InstalledProgramTest(InstalledTestCase, H.ScreenTestCase):
    """One screen (ScreenTestCase) for the class, and the installation above."""

    def test_runs_and_finds_its_magnifier_beside_it(self):
        with mock.patch.dict(os.environ, {"VEILOMETER_BIN": self.bin}):
            with self.session(prefs=H.WINDOWED_PREFS) as s:
                self.assertEqual(os.path.realpath(f"/proc/{s.program.pid}/exe"), os.path.realpath(self.bin))
                self.assertEqual(s.quit(), 0)
                stored = s.read_prefs().get("Chemin Loupe", "")
        # The default magnifier is the one installed beside the program, not the build's.
        tail = ":".join(os.path.relpath(self.loupe, os.path.dirname(self.root)).split(os.sep))
        self.assertTrue(stored.endswith(":" + tail), f"Chemin Loupe is {stored!r}, want it to end with {tail!r}")
        if not os.path.isfile(self.loupe):
            self.skipTest("veilometer-loupe is not built yet: its installation beside the program is not checked")
        self.assertTrue(os.access(self.loupe, os.X_OK))


if __name__ == "__main__":
    unittest.main()
