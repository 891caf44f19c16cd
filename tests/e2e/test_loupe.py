# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""veilometer-loupe on a real X server: a known picture as the desktop, the pointer on a known
pixel, the loupe's own pixels, its clipboard, its keys and its settings file."""

import os
import re
import signal
import subprocess
import time
import unittest

import harness as H

TILE = 64  # the desktop is this picture tiled from the top-left corner
VERSION_RE = re.compile(r"^veilometer-loupe \d+\.\d+\.\d+$")
SETTINGS_NAME = "Veilometer Loupe.txt"


def pattern(x, y):
    """The desktop's colour at (x, y): every pixel differs from its neighbours in every channel."""
    x, y = x % TILE, y % TILE
    return ((x * 4) & 255, (y * 4) & 255, (x * 7 + y * 13) & 255)


def is_light(rgb):
    r, g, b = rgb
    return r * 299 + g * 587 + b * 114 >= 128 * 1000


def grid_colour(rgb):
    if is_light(rgb):
        return tuple(c * 2 // 3 for c in rgb)
    return tuple(c + (255 - c) // 3 for c in rgb)


class Loupe:
    """A running veilometer-loupe with a configuration folder of its own."""

    def __init__(self, display, config_home, settings=None, env=None):
        self.display = display
        self.config_home = config_home
        os.makedirs(config_home, exist_ok=True)
        if settings is not None:
            with open(self.settings_path(), "w", encoding="utf-8") as f:
                f.write(settings)
        self.log_path = os.path.join(config_home, "..", "loupe.log")
        env = display.env({"HOME": os.path.dirname(config_home), "XDG_CONFIG_HOME": config_home,
                           "QT_QPA_PLATFORM": "xcb", "QT_ACCESSIBILITY": "0", "NO_AT_BRIDGE": "1", **(env or {})})
        with open(self.log_path, "ab") as log:
            self.proc = H.start_process([H.loupe_binary()], env=env, stdin=subprocess.DEVNULL, stdout=log,
                                        stderr=log, start_new_session=True)
        self.window = H.wait_for(self._window, message="the loupe's window")

    def _window(self):
        if self.proc.poll() is not None:
            raise H.HarnessError(f"the loupe ended with {self.proc.returncode}: {self.log()}")
        for wid in self.display.top_windows(self.proc.pid):
            if self.display.text_property(wid, "WM_NAME") == "Loupe" and self.display.is_viewable(wid):
                return wid
        return None

    def settings_path(self):
        return os.path.join(self.config_home, SETTINGS_NAME)

    def settings(self):
        with open(self.settings_path(), encoding="utf-8") as f:
            return dict(line.split(" :@: ", 1) for line in f.read().splitlines())

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def focus(self):
        self.display.focus(self.window)

    def picture(self):
        return self.display.screenshot(self.window)

    def view_height(self, picture):
        """The status band starts with a grey line across the window."""
        for y in range(picture.height - 1, 0, -1):
            if picture.pixel(0, y) == (180, 180, 180) and picture.pixel(picture.width - 1, y) == (180, 180, 180):
                return y
        raise H.HarnessError("no status band in the loupe's picture")

    def stop(self):
        H.stop_process(self.proc)


class LoupeTest(H.ScreenTestCase):
    tools = H.X_TOOLS + ("openbox", "display")

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        work = H.make_temp_dir("veilometer-loupe-picture-")
        cls.addClassCleanup(H.remove_temp_dir, work)
        tile = os.path.join(work, "tile.ppm")
        with open(tile, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (TILE, TILE))
            f.write(bytes(c for y in range(TILE) for x in range(TILE) for c in pattern(x, y)))
        # ImageMagick lays the picture on the root window; its exit status says nothing useful,
        # so the screen itself is checked.
        for _ in range(3):
            cls.display.run(["display", "-window", "root", tile], check=False, timeout=30)
            shot = cls.display.screenshot()
            if all(shot.pixel(*p) == pattern(*p) for p in ((0, 0), (300, 200), (1000, 777))):
                return
            time.sleep(0.5)
        raise unittest.SkipTest("could not lay a known picture on the desktop")

    def setUp(self):
        self.root = H.make_temp_dir("veilometer-loupe-e2e-")
        self.addCleanup(H.remove_temp_dir, self.root)
        self.config = os.path.join(self.root, "home", ".config")
        self.display.release_all_keys()

    def start(self, settings=None, env=None):
        loupe = Loupe(self.display, self.config, settings, env)
        self.addCleanup(loupe.stop)
        return loupe

    def wait_pointer(self, point):
        H.wait_for(lambda: self.display.pointer() == point, message=f"the pointer at {point}")

    def test_magnified_cells_grid_outline_and_clipboard(self):
        loupe = self.start("Zoom :@: 8\nSize :@: 240, 240\nPlace :@: 900, 600\n")
        g = self.display.geometry(loupe.window)
        self.assertEqual((g.x, g.y, g.width, g.height), (900, 600, 240, 240))
        self.display.move(300, 200)
        zoom, centre = 8, (300, 200)

        def centre_shown():
            pic = loupe.picture()
            vh = loupe.view_height(pic)
            cx, cy = (pic.width - zoom) // 2, (vh - zoom) // 2
            return (pic, cx, cy) if pic.pixel(cx + 4, cy + 4) == pattern(*centre) else None
        pic, cx, cy = H.wait_for(centre_shown, message="the loupe to show the pixel under the pointer")
        H.Image.save_png(pic, os.path.join(self.root, "loupe.png"))

        ring = (255, 255, 255) if not is_light(pattern(*centre)) else (0, 0, 0)
        for dy in range(-4, 5):
            for dx in range(-4, 5):
                colour = pattern(centre[0] + dx, centre[1] + dy)
                left, top = cx + dx * zoom, cy + dy * zoom
                for y in range(zoom):
                    for x in range(zoom):
                        on_ring = (dx, dy) == (0, 0) and (x == 0 or y == 0)
                        on_ring |= (dx, dy) == (1, 0) and x == 0 or (dx, dy) == (0, 1) and y == 0
                        on_ring |= (dx, dy) == (1, 1) and x == 0 and y == 0
                        if on_ring:
                            expected = ring
                        elif x == 0 or y == 0:
                            expected = grid_colour(colour)
                        else:
                            expected = colour
                        self.assertEqual(pic.pixel(left + x, top + y), expected,
                                         f"cell {dx},{dy} pixel {x},{y} (screen {centre[0] + dx},{centre[1] + dy})")
        # The status line carries text under the cells.
        vh = loupe.view_height(pic)
        self.assertGreater(pic.count((0, 0, 0), rect=(0, vh + 1, pic.width, pic.height - vh - 1)), 20)

        self.assertEqual(self.display.loupe_colour(loupe.window), H.hex_text(pattern(*centre)))

    def test_arrow_keys_move_the_pointer_by_one_and_ten_pixels(self):
        loupe = self.start("Place :@: 900, 600\n")
        self.display.move(300, 200)
        self.wait_pointer((300, 200))
        loupe.focus()
        steps = [("Right", (301, 200)), ("Down", (301, 201)), ("Left", (300, 201)), ("Up", (300, 200)),
                 ("shift+Right", (310, 200)), ("shift+Down", (310, 210)), ("shift+Left", (300, 210)),
                 ("shift+Up", (300, 200)), ("shift+Up", (300, 190))]
        before = (300, 200)
        for chord, expected in steps:
            self.display.key(chord)
            moved = H.wait_for(lambda: (lambda p: p if p != before else None)(self.display.pointer()),
                               message=f"the pointer to move on {chord}")
            time.sleep(0.1)  # a second step would show by now
            self.assertEqual((moved, self.display.pointer()), (expected, expected), chord)
            before = expected
        # The view went along: the copied colour is the new pixel's.
        self.assertEqual(self.display.loupe_colour(loupe.window), H.hex_text(pattern(300, 190)))

    def test_scaled_desktop_reaches_every_device_pixel(self):
        # At twice the scale one logical pixel is four device pixels; the loupe still shows,
        # copies and steps through single device pixels.
        loupe = self.start("Place :@: 300, 250\n", env={"QT_SCALE_FACTOR": "2"})
        g = self.display.geometry(loupe.window)
        self.assertEqual((g.width, g.height), (480, 480))
        self.display.move(301, 201)
        self.wait_pointer((301, 201))
        self.assertEqual(self.display.loupe_colour(loupe.window), H.hex_text(pattern(301, 201)))
        loupe.focus()
        self.display.key("Right")
        self.wait_pointer((302, 201))
        self.display.key("shift+Down")
        self.wait_pointer((302, 211))
        self.assertEqual(self.display.loupe_colour(loupe.window), H.hex_text(pattern(302, 211)))

    def test_saved_place_comes_back_whole_at_another_scale(self):
        # Places are kept in the desktop's logical pixels: a place saved at one scale and read at
        # another is brought back whole onto the screen, and saved again as it was shown.
        cases = (
            ("2", "Size :@: 480, 480\nPlace :@: 60, 854\n", (120, 64, 960, 960), "60, 32"),
            ("1", "Size :@: 480, 480\nPlace :@: 60, 854\n", (60, 544, 480, 480), "60, 544"),
            ("2", "Size :@: 240, 240\nPlace :@: 500, 400\n", (800, 544, 480, 480), "400, 272"),
        )
        for scale, settings, device, saved in cases:
            with self.subTest(scale=scale, settings=settings):
                loupe = self.start(settings, env={"QT_SCALE_FACTOR": scale})
                g = self.display.geometry(loupe.window)
                self.assertEqual((g.x, g.y, g.width, g.height), device)
                loupe.proc.send_signal(signal.SIGTERM)
                self.assertEqual(loupe.proc.wait(timeout=H.WAIT_TIMEOUT), 0)
                self.assertEqual(loupe.settings()["Place"], saved)

    def test_freeze_zoom_and_settings_kept_through_sigterm_and_close(self):
        loupe = self.start("Place :@: 900, 600\n")
        self.display.move(100, 100)
        loupe.focus()
        self.display.key("plus", "plus")
        self.display.key("space")
        self.display.move(140, 120)
        self.wait_pointer((140, 120))
        time.sleep(0.6)  # several looks at the pointer: a frozen view does not follow
        self.assertEqual(self.display.loupe_colour(loupe.window), H.hex_text(pattern(100, 100)))
        loupe.focus()
        self.display.key("space")
        self.assertEqual(self.display.loupe_colour(loupe.window), H.hex_text(pattern(140, 120)))

        loupe.proc.send_signal(signal.SIGTERM)
        self.assertEqual(loupe.proc.wait(timeout=H.WAIT_TIMEOUT), 0)
        self.assertEqual(loupe.settings(), {"Zoom": "16", "Size": "240, 240", "Place": "900, 600"})

        # Back where it was; the close box (openbox's Alt+F4 asks the same) saves too.
        loupe = self.start()
        g = self.display.geometry(loupe.window)
        self.assertEqual((g.x, g.y, g.width, g.height), (900, 600, 240, 240))
        loupe.focus()
        self.display.key("minus")
        self.display.key("alt+F4")
        self.assertEqual(loupe.proc.wait(timeout=H.WAIT_TIMEOUT), 0)
        self.assertEqual(loupe.settings()["Zoom"], "12")

    def test_help_and_version_need_no_display(self):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        version = subprocess.run([H.loupe_binary(), "--version"], env=env, capture_output=True, text=True, timeout=30)
        self.assertEqual(version.returncode, 0, version.stderr)
        self.assertRegex(version.stdout.strip(), VERSION_RE)
        helped = subprocess.run([H.loupe_binary(), "--help"], env=env, capture_output=True, text=True, timeout=30)
        self.assertEqual(helped.returncode, 0, helped.stderr)
        self.assertIn("Ctrl+C", helped.stdout)
        self.assertIn(SETTINGS_NAME, helped.stdout)
        # Built beside the main program, where it looks for its default magnifier.
        main = os.environ.get("VEILOMETER_BIN")
        if main:
            self.assertEqual(os.path.dirname(os.path.abspath(main)), os.path.dirname(os.path.abspath(H.loupe_binary())))


if __name__ == "__main__":
    unittest.main()
