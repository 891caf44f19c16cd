#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes docs/screenshot.png again: a mock-up under a 30 % veil, a button measured, its label.

Runs the built program under a private Xvfb with openbox and xcompmgr (see tests/e2e/harness.py).
Usage: scripts/readme-screenshot.py BUILD_DIR [OUTPUT]
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import harness as H  # noqa: E402

SCREEN = (1024, 640)
BUTTON = (560, 402, 120, 32)  # the measured "Save" button, in screen pixels


def make_mockup(path):
    """A settings page: a title bar, a side bar, fields and two buttons."""
    w, h = SCREEN
    x, y, bw, bh = BUTTON
    draw = [
        "-fill", "#1f2a44", "-draw", f"rectangle 0,0 {w},44",
        "-fill", "#eef1f6", "-draw", f"rectangle 0,45 200,{h}",
        "-fill", "#d6dbe4", "-draw", "rectangle 16,64 184,92",
        "-fill", "#ffffff", "-stroke", "#c3c9d4", "-draw", "rectangle 240,150 700,182",
        "-draw", "rectangle 240,230 700,262", "-draw", "rectangle 240,310 700,342",
        "-stroke", "none", "-fill", "#2D6CDF", "-draw", f"roundrectangle {x},{y} {x + bw - 1},{y + bh - 1} 4,4",
        "-fill", "#ffffff", "-stroke", "#9aa3b2", "-draw", f"rectangle {x - 136},{y} {x - 17},{y + bh - 1}",
        "-stroke", "none", "-pointsize", "15", "-fill", "#ffffff", "-annotate", "+20+28", "Account settings",
        "-fill", "#1f2a44", "-annotate", "+30+83", "Profile", "-annotate", "+30+123", "Security",
        "-annotate", "+30+163", "Notifications", "-annotate", "+240+140", "Name",
        "-annotate", "+240+220", "E-mail", "-annotate", "+240+300", "Time zone",
        "-annotate", f"+{x - 100}+{y + 21}", "Cancel",
        "-fill", "#ffffff", "-annotate", f"+{x + 42}+{y + 21}", "Save",
    ]
    subprocess.run(["convert", "-size", f"{w}x{h}", "xc:#f7f8fa", *draw, "-depth", "8", f"ppm:{path}"],
                   check=True, timeout=60)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "docs", "screenshot.png")
    os.environ.setdefault("VEILOMETER_BIN", os.path.join(build, "veilometer"))
    workdir = H.make_temp_dir("veilometer-shot-")
    rules = H.write_backdrop_rules(workdir)
    mockup = os.path.join(workdir, "mockup.ppm")
    make_mockup(mockup)
    display = H.Display(*SCREEN, compositor=True, openbox_config=rules, workdir=workdir)
    try:
        display.show_backdrop(mockup)
        H.wait_for(lambda: display.screenshot().pixel(BUTTON[0] + 5, BUTTON[1] + 16) == (0x2D, 0x6C, 0xDF),
                   timeout=15, message="the mock-up")
        prefs = dict(H.WINDOWED_PREFS, **{"Slider Transp": "30", "Fenetre Transp": "220,110,640,420",
                                          "Fenetre Win": "40,300"})
        english = {"LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8", "LANGUAGE": "en"}
        with H.Session(prefs=prefs, display=display, env=english) as s:
            g = display.geometry(s.veil)
            x, y, bw, bh = BUTTON
            s.drag_in_veil((x - g.x, y - g.y), (x - g.x + bw - 1, y - g.y + bh - 1))
            display.move(g.x + 600, g.y + 60)
            s.settle(0.5)
            display.screenshot(path=output)
            print(f"{output}: size readout {s.read_readout('StTextTaillRect')}")
    finally:
        display.stop()
        H.remove_temp_dir(workdir)


if __name__ == "__main__":
    main()
