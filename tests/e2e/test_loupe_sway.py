# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""veilometer-loupe in a sway session: a headless sway with its XWayland and a known picture as
the background. The loupe runs on the X side as it does on a desktop and must show the
background's pixels, which XWayland's root window never has, and copy their colour."""

import json
import os
import time
import unittest

import harness as H
import wayland_session as W

PLACE = (600, 400)


class SwayLoupeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        H.require_tools("sway", "swaybg", "grim", "wtype", "xdotool", "xclip", "swaymsg")
        if not os.access(H.loupe_binary(), os.X_OK):
            raise unittest.SkipTest("veilometer-loupe is not built")
        picture_dir = H.make_temp_dir("veilometer-sway-picture-")
        os.chmod(picture_dir, 0o755)
        picture = os.path.join(picture_dir, "background.png")
        W.write_pattern(picture)
        cls.sway = W.Sway(picture, PLACE)
        # swaybg draws a moment after sway starts.
        H.wait_for(lambda: cls.sway.screenshot().pixel(5, 7) == W.pattern(5, 7), message="the background picture")

    @classmethod
    def tearDownClass(cls):
        if getattr(cls, "sway", None):
            cls.sway.stop()

    def start_loupe(self, env=None):
        """The loupe, once it floats where its settings put it (sway maps it centred)."""
        proc, wid, _ = self.sway.start_loupe(PLACE, env)
        self.addCleanup(H.stop_process, proc)
        rect = H.wait_for(lambda: (r := self.sway.geometry(wid)) and (r.x, r.y) == PLACE and r,
                          message=f"the loupe at {PLACE}")
        self.assertTrue(self.floating(wid), "the loupe is tiled")
        return proc, wid, rect

    def floating(self, wid):
        tree = json.loads(self.sway.run(["swaymsg", "-t", "get_tree"]))

        def walk(node, floating):
            if node.get("window") == int(wid):
                return floating
            return any(walk(child, floating) for child in node.get("nodes", [])) or \
                any(walk(child, True) for child in node.get("floating_nodes", []))
        return walk(tree, False)

    def test_shows_the_background_and_copies_its_colour(self):
        proc, wid, rect = self.start_loupe()
        pointer = self.sway.pointer()
        self.assertFalse(rect.contains(pointer), f"the pointer {pointer} lies on the loupe {rect}")
        # Seen as sway composes the screen; Ctrl+C typed through the compositor as a user would.
        W.check_loupe_reads(self, self.sway, wid, pointer, picture=self.sway.screenshot, rect=rect,
                            press=lambda: self.sway.run(["wtype", "-s", "800", "-M", "ctrl", "c", "-m", "ctrl"]))
        self.assertIsNone(proc.poll())

        # One shared buffer, kept from frame to frame; grown (made anew) only for a larger area.
        def buffers():
            with open(f"/proc/{proc.pid}/maps", encoding="utf-8") as f:
                return {line.split()[4] for line in f if "memfd:veilometer-loupe" in line}  # by inode
        first = buffers()
        self.assertEqual(len(first), 1, f"shared buffers: {first}")
        time.sleep(2.5)  # a fresh picture every second while the pointer rests
        self.assertEqual(buffers(), first)
        self.sway.run(["wtype", "-s", "300", "-k", "minus", "-k", "minus", "-k", "minus"])
        time.sleep(1)  # every key handled
        grown = buffers()
        self.assertNotEqual(grown, first, "no larger buffer for the zoomed-out view")
        self.assertEqual(len(grown), 1, f"shared buffers: {grown}")
        time.sleep(2.5)
        self.assertEqual(buffers(), grown)

    def test_says_so_when_nothing_can_capture(self):
        # A Wayland session whose compositor cannot be reached: XWayland's root alone is black.
        missing = os.path.join(self.sway.runtime, "nothing-here")
        proc, _, rect = self.start_loupe({"WAYLAND_DISPLAY": missing, "XDG_SESSION_TYPE": "wayland"})

        def notice():
            shot = self.sway.screenshot()
            view = (rect.x, rect.y, rect.width, rect.height - W.STATUS_HEIGHT)
            return shot if shot.count(W.OUTSIDE, view) > rect.width * rect.height // 2 else None
        W.check_notice(self, H.wait_for(notice, message="the loupe's notice"), rect)
        self.assertIsNone(proc.poll())


if __name__ == "__main__":
    unittest.main(verbosity=2)
