# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The veil in a sway session, through XWayland: translucent over a Wayland-drawn background,
floating where it was left rather than tiled, and full screen without sway's black underlay."""

import json
import os
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402
import wayland_session as W  # noqa: E402
from wayland_session import HEIGHT, WIDTH, pattern  # noqa: E402

VEIL = (100, 100, 400, 300)


def prefs(full_screen):
    values = dict(H.WINDOWED_PREFS)
    values.update({"Fenetre Win": "700,100", "Fenetre Transp": ",".join(map(str, VEIL)),
                   "WinTransp PleinEcran": "True" if full_screen else "False"})
    return values


class SwayVeilTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        H.require_tools("sway", "swaybg", "grim", "swaymsg", "xwininfo", "xprop")
        binary = os.environ.get("VEILOMETER_BIN", "")
        if not os.access(binary, os.X_OK):
            raise unittest.SkipTest("veilometer is not built")
        cls.binary = binary
        picture_dir = H.make_temp_dir("veilometer-sway-picture-")
        cls.addClassCleanup(H.remove_temp_dir, picture_dir)
        os.chmod(picture_dir, 0o755)
        cls.picture = os.path.join(picture_dir, "background.png")
        W.write_pattern(cls.picture)
        cls.sway = W.Sway(cls.picture, (600, 400))
        cls.addClassCleanup(cls.sway.stop)
        H.wait_for(lambda: cls.sway.screenshot().pixel(5, 7) == pattern(5, 7), message="the background picture")

    def start(self, full_screen):
        """The program on sway's X side, as a sway session starts it; its veil's window id."""
        config = os.path.join(self.sway.home, ".config")
        H.write_prefs(prefs(full_screen), config)
        H.mark_compositor_note_shown(os.path.join(self.sway.home, ".local", "state"))
        self.sway.own(self.sway.home)
        ipc = [n for n in os.listdir(self.sway.runtime) if n.startswith("sway-ipc.")]
        env = {"QT_QPA_PLATFORM": "xcb", "QT_ACCESSIBILITY": "0", "NO_AT_BRIDGE": "1",
               "XDG_SESSION_TYPE": "wayland", "XDG_STATE_HOME": os.path.join(self.sway.home, ".local", "state"),
               "SWAYSOCK": os.path.join(self.sway.runtime, ipc[0])}
        proc = self.sway.start([self.binary], "veilometer.log", env=env)
        self.addCleanup(H.stop_process, proc)

        def veil():
            if proc.poll() is not None:
                raise H.HarnessError(f"veilometer ended with {proc.returncode}")
            out = self.sway.run(["xprop", "-root", "_NET_CLIENT_LIST"]).decode()
            for wid in out.replace(",", " ").split()[4:]:
                name = self.sway.run(["xprop", "-id", wid, "WM_NAME"]).decode()
                if "=" in name and name.partition("=")[2].strip() in ("", '""'):
                    return wid
            return None
        return H.wait_for(veil, timeout=20 * H.SLOW, message="the veil")

    def geometry(self, wid):
        out = self.sway.run(["xwininfo", "-id", wid]).decode()
        field = {k.strip(): v.strip() for k, _, v in (line.partition(":") for line in out.splitlines()) if v}
        return (int(field["Absolute upper-left X"]), int(field["Absolute upper-left Y"]),
                int(field["Width"]), int(field["Height"]))

    def floating_ids(self):
        tree = json.loads(self.sway.run(["swaymsg", "-s", os.path.join(self.sway.runtime, next(
            n for n in os.listdir(self.sway.runtime) if n.startswith("sway-ipc."))), "-t", "get_tree"]))
        found = []

        def walk(node, floating):
            if node.get("window"):
                found.append((node["window"], floating))
            for child in node.get("nodes", []):
                walk(child, floating)
            for child in node.get("floating_nodes", []):
                walk(child, True)
        walk(tree, False)
        return dict(found)

    def assert_seen_through(self, shot, points):
        """Each point shows the background with one constant light colour laid over at 60 %."""
        sheet = None
        for x, y in points:
            seen, under = shot.pixel(x, y), pattern(x, y)
            implied = tuple((c - u * 0.4) / 0.6 for c, u in zip(seen, under))
            sheet = sheet or implied
            for c, u, k in zip(seen, under, sheet):
                self.assertLessEqual(abs(c - (k * 0.6 + u * 0.4)), 2.5, f"blend at {x},{y}: {seen} over {under}")
        self.assertTrue(all(200 <= k <= 256 for k in sheet), f"a light sheet, not {sheet}")

    def test_windowed_veil_floats_where_it_was_and_is_seen_through(self):
        wid = self.start(full_screen=False)
        H.wait_for(lambda: self.geometry(wid) == VEIL, message=f"the veil at {VEIL}")
        self.assertTrue(self.floating_ids().get(int(wid, 16)), "the veil is tiled")
        x, y, w, h = VEIL
        self.assert_seen_through(self.sway.screenshot(), [(x + 10, y + 10), (x + 200, y + 150), (x + 390, y + 290),
                                                          (x + 33, y + 250)])

    def test_full_screen_veil_covers_the_output_and_is_seen_through(self):
        wid = self.start(full_screen=True)
        H.wait_for(lambda: self.geometry(wid) == (0, 0, WIDTH, HEIGHT), message="the veil over the whole output")
        # Away from the panel (at 700, 100).
        self.assert_seen_through(self.sway.screenshot(), [(10, 10), (300, 500), (1000, 700), (512, 384)])


if __name__ == "__main__":
    unittest.main(verbosity=2)
