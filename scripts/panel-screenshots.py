#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures of the control panel at 1x and 2x, folded and unfolded, for the README.

    VEILOMETER_BIN=build/veilometer scripts/panel-screenshots.py [output folder, default docs/]

Runs the program under its own Xvfb and openbox (tests/e2e/harness.py), one start per scale.
"""

import os
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import harness as H  # noqa: E402


def shoot(out, scale):
    prefs = dict(H.WINDOWED_PREFS)
    prefs["Fenetre Win"] = "40,40"
    env = {"QT_SCALE_FACTOR": str(scale)}
    with H.Session(prefs=prefs, width=1280, height=1024, env=env) as s:
        s.display.move(1200, 1000)  # no tool tip, no hover
        s.settle(0.5)
        s.screenshot(s.panel, os.path.join(out, f"panel-{scale}x-unfolded.png"))
        before = s.geometry(s.panel)
        x, y, w, h = H.CONTROLS["DisclosTriang"]
        ox, oy = before.x, before.y + before.height - H.UNFOLDED_HEIGHT * scale
        s.click(ox + (x + w // 2) * scale, oy + (y + h // 2) * scale)
        H.wait_for(lambda: s.geometry(s.panel).height < before.height, message="the panel to fold")
        s.display.move(1200, 1000)
        s.settle(0.5)
        s.screenshot(s.panel, os.path.join(out, f"panel-{scale}x-folded.png"))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "docs")
    os.makedirs(out, exist_ok=True)
    for scale in (1, 2):
        shoot(out, scale)
    return 0


if __name__ == "__main__":
    sys.exit(main())
