# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""veilometer-loupe in a Wayland session: a headless sway with its XWayland, a known picture as
the background (drawn by swaybg, a Wayland client that XWayland's root never shows). The loupe
runs on the X side as it does on a desktop and must show the background's pixels, not black."""

import os
import pwd
import shutil
import subprocess
import sys
import time
import unittest

import harness as H

WIDTH, HEIGHT = 1024, 768
LOUPE_PLACE = (600, 400)
TILE = 64


def pattern(x, y):
    """The background's colour at (x, y): every pixel differs from its neighbours in every channel.
    Shifted so that the middle of the screen, where sway puts the pointer, is no tile's dark corner."""
    x, y = (x + 21) % TILE, (y + 37) % TILE
    return ((x * 4) & 255, (y * 4) & 255, (x * 7 + y * 13) & 255)


def hex_text(rgb):
    return "#%02X%02X%02X" % rgb


def loupe_binary():
    build = os.environ.get("VEILOMETER_BUILD") or os.path.dirname(os.environ.get("VEILOMETER_BIN", ""))
    return os.path.join(build, "veilometer-loupe")


def session_user():
    """The account the session runs as, and the prefix that switches to it: sway refuses root."""
    if os.geteuid() != 0:
        return None, []
    try:
        pwd.getpwnam("nobody")
    except KeyError:
        raise unittest.SkipTest("running as root and there is no nobody account for sway")
    if shutil.which("setpriv") is None:
        raise unittest.SkipTest("running as root without setpriv to leave it for sway")
    return "nobody", ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]


class Sway:
    """A headless sway of its own: its Wayland socket, its XWayland display, and grim to look."""

    def __init__(self, background):
        self.user, self.prefix = session_user()
        self.root = H.make_temp_dir("veilometer-sway-")
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "run")
        os.makedirs(self.home)
        os.makedirs(self.runtime, mode=0o700)
        os.chmod(self.runtime, 0o700)
        self.display_file = os.path.join(self.root, "display")
        config = os.path.join(self.root, "config")
        with open(config, "w", encoding="utf-8") as f:
            f.write(f"output HEADLESS-1 resolution {WIDTH}x{HEIGHT} position 0,0\n"
                    f"output * bg {background} fill\n"
                    "xwayland enable\n"
                    "default_border none\n"
                    "focus_follows_mouse no\n"
                    f'for_window [title="^Loupe$"] floating enable, move position {LOUPE_PLACE[0]} {LOUPE_PLACE[1]}\n'
                    # sway gives its children the X display of its XWayland.
                    f"exec printenv DISPLAY > {self.display_file}\n")
        self._own(self.root)
        self.log_path = os.path.join(self.root, "sway.log")
        with open(self.log_path, "ab") as log:
            self.proc = H.start_process(
                self.prefix + ["sway", "-c", config], env=self.env({"WLR_BACKENDS": "headless",
                                                                    "WLR_LIBINPUT_NO_DEVICES": "1",
                                                                    "WLR_RENDERER": "pixman"}),
                stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)
        try:
            self.wayland = H.wait_for(self._socket, timeout=15 * H.SLOW, message="sway's Wayland socket")
            self.x_display = H.wait_for(self._x_display, timeout=15 * H.SLOW, message="sway's X display")
        except BaseException:
            self.stop()
            raise

    def _own(self, path):
        if not self.user:
            return
        entry = pwd.getpwnam(self.user)
        for folder, dirs, files in os.walk(path):
            for name in [folder] + [os.path.join(folder, n) for n in dirs + files]:
                os.chown(name, entry.pw_uid, entry.pw_gid)

    def env(self, extra=None):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
               "XDG_CONFIG_HOME": os.path.join(self.home, ".config"), "XDG_RUNTIME_DIR": self.runtime,
               "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
        env.update(extra or {})
        return env

    def client_env(self, extra=None):
        return self.env({"WAYLAND_DISPLAY": self.wayland, "DISPLAY": self.x_display, **(extra or {})})

    def _alive(self):
        if self.proc.poll() is not None:
            raise H.HarnessError(f"sway ended with {self.proc.returncode}: {self.log()}")

    def _socket(self):
        self._alive()
        names = sorted(n for n in os.listdir(self.runtime) if n.startswith("wayland-") and not n.endswith(".lock"))
        return names[0] if names else None

    def _x_display(self):
        self._alive()
        with open(self.display_file, encoding="utf-8") if os.path.exists(self.display_file) else open(os.devnull) as f:
            name = f.read().strip()
        if not name.startswith(":") or not os.path.exists("/tmp/.X11-unix/X" + name[1:].split(".")[0]):
            return None
        return name

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")[-3000:]

    def run(self, args, env=None, input=None):
        """A client of the session, as the session's user; its standard output."""
        done = subprocess.run(self.prefix + args, env=self.client_env(env), input=input, capture_output=True,
                              timeout=H.TOOL_TIMEOUT)
        if done.returncode != 0:
            raise H.HarnessError(f"{args[0]} failed with {done.returncode}: {done.stderr.decode(errors='replace')}")
        return done.stdout

    def screenshot(self):
        return H.Image.from_ppm(self.run(["grim", "-t", "ppm", "-"]))

    def start(self, args, log_name, env=None):
        log_path = os.path.join(self.root, log_name)
        with open(log_path, "ab") as log:
            return H.start_process(self.prefix + args, env=self.client_env(env), stdin=subprocess.DEVNULL,
                                   stdout=log, stderr=log, start_new_session=True)

    def stop(self):
        H.stop_process(self.proc)
        H.remove_temp_dir(self.root)


class SwayLoupeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        H.require_tools("sway", "swaybg", "grim", "wtype", "xdotool", "xclip")
        if not os.access(loupe_binary(), os.X_OK):
            raise unittest.SkipTest("veilometer-loupe is not built")
        picture_dir = H.make_temp_dir("veilometer-sway-picture-")
        os.chmod(picture_dir, 0o755)
        cls.picture = os.path.join(picture_dir, "background.png")
        rgb = bytearray()
        for y in range(HEIGHT):
            for x in range(WIDTH):
                rgb += bytes(pattern(x, y))
        H.Image(WIDTH, HEIGHT, bytes(rgb)).save_png(cls.picture)
        os.chmod(cls.picture, 0o644)
        cls.sway = Sway(cls.picture)
        # swaybg draws a moment after sway starts.
        H.wait_for(lambda: cls.sway.screenshot().pixel(5, 7) == pattern(5, 7), message="the background picture")

    @classmethod
    def tearDownClass(cls):
        if getattr(cls, "sway", None):
            cls.sway.stop()

    def start_loupe(self, env=None):
        config = os.path.join(self.sway.home, ".config")
        settings = os.path.join(config, "veilometer")
        proc = self.sway.start([loupe_binary()], "loupe.log",
                               env={"QT_ACCESSIBILITY": "0", "NO_AT_BRIDGE": "1", **(env or {})})
        self.addCleanup(H.stop_process, proc)
        self.addCleanup(shutil.rmtree, settings, True)

        def window():
            if proc.poll() is not None:
                raise H.HarnessError(f"the loupe ended with {proc.returncode}")
            out = subprocess.run(self.sway.prefix + ["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid),
                                                     "--name", "^Loupe$"],
                                 env=self.sway.client_env(), capture_output=True, timeout=H.TOOL_TIMEOUT)
            return out.stdout.split()[0].decode() if out.returncode == 0 and out.stdout.split() else None
        wid = H.wait_for(window, message="the loupe's window")
        geometry = self.sway.run(["xdotool", "getwindowgeometry", "--shell", wid]).decode()
        values = dict(line.split("=", 1) for line in geometry.split())
        rect = H.Rect(int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"]))
        return proc, rect

    def pointer(self):
        """Where the X side believes the pointer is (sway puts it mid-screen and nothing moves it)."""
        out = self.sway.run(["xdotool", "getmouselocation", "--shell"]).decode()
        values = dict(line.split("=", 1) for line in out.split())
        return int(values["X"]), int(values["Y"])

    def clipboard(self):
        """The X clipboard's text; None while nobody holds it."""
        done = subprocess.run(self.sway.prefix + ["xclip", "-selection", "clipboard", "-o"], env=self.sway.client_env(),
                              capture_output=True, timeout=H.TOOL_TIMEOUT)
        return done.stdout.decode() if done.returncode == 0 else None

    def test_shows_the_background_and_copies_its_colour(self):
        proc, rect = self.start_loupe()
        px, py = self.pointer()
        self.assertFalse(rect.x <= px < rect.x + rect.width and rect.y <= py < rect.y + rect.height,
                         "the pointer lies on the loupe")
        centre = pattern(px, py)

        # The cell of the pixel under the pointer, found by its colour, and its neighbours beside
        # it at one cell's distance: the right pixels, in the right places, not black.
        def view_with_centre():
            shot = self.sway.screenshot()
            hits = [(x, y) for y in range(rect.y, rect.y + rect.height) for x in range(rect.x, rect.x + rect.width)
                    if shot.pixel(x, y) == centre]
            return (shot, hits) if len(hits) >= 16 else None
        shot, hits = H.wait_for(view_with_centre, message="the pointer's pixel in the loupe")
        xs, ys = sorted(x for x, _ in hits), sorted(y for _, y in hits)
        zoom = 8  # the loupe's first zoom
        self.assertLess(xs[-1] - xs[0], zoom, "the pointer's colour in more than one cell")
        self.assertLess(ys[-1] - ys[0], zoom, "the pointer's colour in more than one cell")
        cx, cy = xs[len(xs) // 2], ys[len(ys) // 2]
        for dx in range(-3, 4):
            for dy in range(-3, 4):
                want = pattern(px + dx, py + dy)
                got = shot.pixel(cx + dx * zoom, cy + dy * zoom)
                self.assertEqual(got, want, f"cell {dx},{dy}: {got} instead of {want}")
        black = shot.count((0, 0, 0), (rect.x, rect.y, rect.width, rect.height - 30))
        self.assertLess(black, rect.width * rect.height // 50, "the loupe shows black")

        # Ctrl+C, typed as a user would, gives the centre pixel's colour.
        self.assertNotEqual(self.clipboard(), hex_text(centre))
        self.sway.run(["wtype", "-s", "800", "-M", "ctrl", "c", "-m", "ctrl"])
        H.wait_for(lambda: self.clipboard() == hex_text(centre), message=f"{hex_text(centre)} on the clipboard")
        self.assertIsNone(proc.poll())

    def test_says_so_when_nothing_can_capture(self):
        # A Wayland session whose compositor cannot be reached: XWayland's root alone is black.
        missing = os.path.join(self.sway.runtime, "nothing-here")
        proc, rect = self.start_loupe({"WAYLAND_DISPLAY": missing, "XDG_SESSION_TYPE": "wayland"})
        outside = (0x30, 0x30, 0x30)

        def notice():
            shot = self.sway.screenshot()
            view = (rect.x, rect.y, rect.width, rect.height - 30)
            return shot if shot.count(outside, view) > rect.width * rect.height // 2 else None
        shot = H.wait_for(notice, message="the loupe's notice")
        view = (rect.x, rect.y, rect.width, rect.height - 30)
        self.assertEqual(shot.count((0, 0, 0), view), 0, "the loupe shows black")
        self.assertGreater(shot.count((255, 255, 255), view), 20, "no text on the loupe")
        self.assertIsNone(proc.poll())


if __name__ == "__main__":
    unittest.main(verbosity=2)
