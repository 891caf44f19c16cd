# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The README's run command on a machine with no display: a screenshot with a measurement."""

import os
import subprocess
import unittest

import harness as H

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RUN = os.path.join(ROOT, "scripts", "run.sh")


class RunWithoutDisplayTest(unittest.TestCase):
    def test_run_draws_a_measurement_saves_a_screenshot_and_quits_cleanly(self):
        H.require_tools("Xvfb", "openbox", "xdotool", "import", "convert")
        work = H.make_temp_dir("veilometer-run-test")
        try:
            # run.sh writes its screenshot beside the program it runs.
            os.symlink(os.environ["VEILOMETER_BIN"], os.path.join(work, "veilometer"))
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
            done = subprocess.run(["bash", RUN, work], env=env, capture_output=True, text=True, timeout=180)
            self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
            shot = os.path.join(work, "screenshot.png")
            self.assertIn(shot, done.stdout)
            ppm = subprocess.run(["convert", shot, "ppm:-"], capture_output=True, check=True).stdout
            image = H.Image.from_ppm(ppm)
            # The shape's outline and its guide line are on the screen.
            self.assertGreater(image.count((127, 0, 127)), 100)
            self.assertGreater(image.count((255, 0, 255)), 50)
            # The program ended: its settings were written on the way out.
            prefs = os.path.join(os.environ["XDG_CONFIG_HOME"], "Veilometer Prefs.txt")
            self.assertTrue(os.path.isfile(prefs))
        finally:
            H.remove_temp_dir(work)


if __name__ == "__main__":
    unittest.main()
