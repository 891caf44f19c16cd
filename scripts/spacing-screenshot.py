#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes docs/spacing.png again: the settings mock-up of readme-screenshot.py under a 30 % veil in
the spacing mode, the pointer in the gap between its two buttons.

Runs the built program under a private Xvfb with openbox and xcompmgr (see tests/e2e/harness.py).
Usage: scripts/spacing-screenshot.py BUILD_DIR [OUTPUT]
"""

import importlib.util
import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import harness as H  # noqa: E402

_spec = importlib.util.spec_from_file_location("readme_screenshot", os.path.join(HERE, "readme-screenshot.py"))
shot = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(shot)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "docs", "spacing.png")
    os.environ.setdefault("VEILOMETER_BIN", os.path.join(build, "veilometer"))
    workdir = H.make_temp_dir("veilometer-shot-")
    rules = H.write_backdrop_rules(workdir)
    mockup = os.path.join(workdir, "mockup.ppm")
    shot.make_mockup(mockup)
    display = H.Display(*shot.SCREEN, compositor=True, openbox_config=rules, workdir=workdir)
    try:
        display.show_backdrop(mockup)
        x, y, bw, bh = shot.BUTTON
        H.wait_for(lambda: display.screenshot().pixel(x + 5, y + 16) == (0x2D, 0x6C, 0xDF),
                   timeout=15, message="the mock-up")
        prefs = dict(H.WINDOWED_PREFS, **{"Slider Transp": "30", "Fenetre Transp": "220,110,640,420",
                                          "Fenetre Win": "40,300"})
        english = {"LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8", "LANGUAGE": "en"}
        with H.Session(prefs=prefs, display=display, env=english) as s:
            s.focus(s.veil)
            s.key("e")
            s.settle(0.6)
            # In the gap between "Cancel" and "Save", a little below the middle.
            display.move(x - 8, y + bh - 6)
            s.settle(0.5)
            display.screenshot(path=output)
            print(f"{output}: spacing mode over the gap")
    finally:
        display.stop()
        H.remove_temp_dir(workdir)


if __name__ == "__main__":
    main()
