# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program in a sway session, through XWayland: the veil translucent over a Wayland-drawn
background, floating where it was left rather than tiled, full screen without sway's black
underlay; a drag measures to the pixel; the panel stays above the veil while the loupe is active."""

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
LOUPE_PLACE = (600, 420)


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

    def ipc_socket(self):
        return os.path.join(self.sway.runtime, next(n for n in os.listdir(self.sway.runtime)
                                                    if n.startswith("sway-ipc.")))

    def start(self, full_screen):
        """The program on sway's X side, as a sway session starts it."""
        program = self.sway.start_veilometer(
            VEIL, panel_place=(700, 100), prefs={"WinTransp PleinEcran": "True" if full_screen else "False"},
            env={"XDG_SESSION_TYPE": "wayland", "SWAYSOCK": self.ipc_socket()})
        self.addCleanup(H.stop_process, program.proc)
        return program

    def click(self, point):
        """A click as sway sees it (focus, raise) through its seat, then as the X side gets it:
        the headless seat's button reaches no X window, xdotool's reaches no sway."""
        for args in (["set", *map(str, point)], ["press", "button1"], ["release", "button1"]):
            self.sway.run(["swaymsg", "-s", self.ipc_socket(), "seat", "-", "cursor", *args])
        self.sway.gesture().move(*point).pause(H.STEP_PAUSE).down().up().run()

    def geometry(self, wid):
        out = self.sway.run(["xwininfo", "-id", wid]).decode()
        field = {k.strip(): v.strip() for k, _, v in (line.partition(":") for line in out.splitlines()) if v}
        return (int(field["Absolute upper-left X"]), int(field["Absolute upper-left Y"]),
                int(field["Width"]), int(field["Height"]))

    def tree(self):
        return json.loads(self.sway.run(["swaymsg", "-s", self.ipc_socket(), "-t", "get_tree"]))

    def floating_ids(self):
        found = []

        def walk(node, floating):
            if node.get("window"):
                found.append((node["window"], floating))
            for child in node.get("nodes", []):
                walk(child, floating)
            for child in node.get("floating_nodes", []):
                walk(child, True)
        walk(self.tree(), False)
        return dict(found)

    def all_windows(self):
        """Every node that holds an X window."""
        found = []

        def walk(node):
            if node.get("window"):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(self.tree())
        return found

    def floating_windows(self):
        """X windows floating on the workspace, bottom to top, each with its node."""
        layers = []

        def walk(node):
            if node.get("type") == "workspace":
                layers.extend((n.get("window"), n) for n in node.get("floating_nodes", []))
            for child in node.get("nodes", []):
                walk(child)
        walk(self.tree())
        return layers

    def assert_seen_through(self, shot, points):
        W.check_seen_through(self, [(shot.pixel(x, y), pattern(x, y)) for x, y in points])

    def test_windowed_veil_floats_where_it_was_and_is_seen_through(self):
        wid = self.start(full_screen=False).veil
        H.wait_for(lambda: self.geometry(wid) == VEIL, message=f"the veil at {VEIL}")
        self.assertTrue(self.floating_ids().get(int(wid)), "the veil is tiled")
        x, y, w, h = VEIL
        self.assert_seen_through(self.sway.screenshot(), [(x + 10, y + 10), (x + 200, y + 150), (x + 390, y + 290),
                                                          (x + 33, y + 250)])

    def test_full_screen_veil_covers_the_output_and_is_seen_through(self):
        wid = self.start(full_screen=True).veil
        H.wait_for(lambda: self.geometry(wid) == (0, 0, WIDTH, HEIGHT), message="the veil over the whole output")
        # Away from the panel (at 700, 100).
        self.assert_seen_through(self.sway.screenshot(), [(10, 10), (300, 500), (1000, 700), (512, 384)])

    def assert_panel_above_veil(self, program):
        layers = self.floating_windows()
        order = [w for w, _ in layers]
        panel, veil = int(program.panel), int(program.veil)
        self.assertIn(panel, order, "the panel is no longer floating")
        self.assertIn(veil, order, "the veil is no longer floating")
        self.assertGreater(order.index(panel), order.index(veil), f"the panel under the veil: {order}")
        self.assertTrue(dict(layers)[panel].get("visible"), "the panel is hidden")

    def test_panel_stays_above_the_full_screen_veil_after_a_click_in_it(self):
        program = self.start(full_screen=True)
        H.wait_for(lambda: self.geometry(program.veil) == (0, 0, WIDTH, HEIGHT), message="the veil over the output")
        panel = self.geometry(program.panel)
        # Away from the panel (at 700, 100): the first click focuses the veil, the next ones
        # click a focused veil; sway raises it at each.
        for point in ((200, 500), (900, 650), (300, 60)):
            self.click(point)
            H.wait_for(lambda: any(n.get("focused") for w, n in self.floating_windows() if w == int(program.veil)),
                       message="the veil focused")
            H.wait_for(lambda: [w for w, _ in self.floating_windows()][-1:] == [int(program.panel)],
                       message="the panel back on top")
            self.assert_panel_above_veil(program)
            self.assertEqual(self.geometry(program.veil), (0, 0, WIDTH, HEIGHT))
            self.assertEqual(self.geometry(program.panel), panel, "the panel moved")

    def test_drag_copies_the_exact_size(self):
        program = self.start(full_screen=False)
        H.wait_for(lambda: self.geometry(program.veil) == VEIL, message=f"the veil at {VEIL}")
        W.check_measures(self, self.sway, program)

    def test_loupe_floats_where_it_was_and_nothing_turns_urgent(self):
        self.sway.write_loupe_settings(LOUPE_PLACE)
        program = self.start(full_screen=False)
        self.addCleanup(self.sway.stop_strays)
        program.click_control("CheckBoxLoupe")
        loupe = int(self.sway.program_loupe())
        H.wait_for(lambda: self.geometry(str(loupe))[:2] == LOUPE_PLACE, message=f"the loupe at {LOUPE_PLACE}")
        self.assertTrue(self.floating_ids().get(loupe), "the loupe is tiled")
        # Once started, the loupe hands the focus back to the panel.
        H.wait_for(lambda: any(n.get("focused") for w, n in self.floating_windows() if w == int(program.panel)),
                   message="the panel focused")
        self.assertEqual([n.get("name") for n in self.all_windows() if n.get("urgent")], [], "urgent windows")

        # The user turns to the loupe: the panel stays above the veil.
        self.click(self.geometry(str(loupe))[:2])
        H.wait_for(lambda: any(n.get("focused") for w, n in self.floating_windows() if w == loupe),
                   message="the loupe focused")
        self.assert_panel_above_veil(program)
        self.assertEqual(self.geometry(str(loupe))[:2], LOUPE_PLACE, "the loupe moved")

if __name__ == "__main__":
    unittest.main(verbosity=2)
