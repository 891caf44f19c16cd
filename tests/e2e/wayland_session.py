# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Headless Wayland compositors with their XWayland for the loupe's tests: sway and KWin, each
in folders of its own, a known picture as the background (drawn by swaybg, a Wayland client that
XWayland's root never shows), and the loupe started on the X side as on a desktop.

Standard library only; every program is started without a shell. As root the session runs as
nobody (sway refuses root); as anyone else, as that user."""

import contextlib
import os
import pwd
import select
import shutil
import signal
import subprocess
import time
import unittest

import harness as H
import xtools

WIDTH, HEIGHT = 1024, 768
TILE = 64
SETTINGS_NAME = "Veilometer Loupe.txt"
OUTSIDE = (0x30, 0x30, 0x30)  # the loupe's cells with no pixel behind them
STATUS_HEIGHT = 30  # at most, under the cells


def pattern(x, y):
    """The background's colour at (x, y): every pixel differs from its neighbours in every channel.
    Shifted so that the middle of the screen, where the pointer starts, is no tile's dark corner."""
    x, y = (x + 21) % TILE, (y + 37) % TILE
    return ((x * 4) & 255, (y * 4) & 255, (x * 7 + y * 13) & 255)


def helper_program(name):
    """A test program built beside the tests; SkipTest when it was not built."""
    path = os.path.join(H.build_folder(), "tests", name)
    if not os.access(path, os.X_OK):
        raise unittest.SkipTest(f"the test program {name} is not built")
    return path


def loupe_desktop_entry(folder):
    """The loupe's desktop entry, as the build installs it, naming the built binary, written in
    folder; its path. KWin hands the screen's pixels only to programs whose entry asks for them."""
    source = os.path.join(os.path.dirname(__file__), "..", "..", "data", "org.example.Veilometer.Loupe.desktop.in")
    with open(source, encoding="utf-8") as f:
        text = f.read().replace("@CMAKE_INSTALL_FULL_BINDIR@/veilometer-loupe", os.path.realpath(H.loupe_binary()))
    path = os.path.join(folder, "org.example.Veilometer.Loupe.desktop")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def require_qt_wayland():
    """SkipTest unless Qt's Wayland platform plugin is installed."""
    folder = None
    if shutil.which("qtpaths6"):
        done = subprocess.run(["qtpaths6", "--query", "QT_INSTALL_PLUGINS"], capture_output=True,
                              timeout=H.TOOL_TIMEOUT)
        folder = done.stdout.decode().strip() if done.returncode == 0 else None
    platforms = os.path.join(folder, "platforms") if folder else None
    if not platforms or not os.path.isdir(platforms) or not any(
            n.startswith("libqwayland") for n in os.listdir(platforms)):
        raise unittest.SkipTest("Qt's Wayland platform plugin (qt6-wayland) is not installed")


def write_pattern(path):
    rgb = bytearray()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            rgb += bytes(pattern(x, y))
    H.Image(WIDTH, HEIGHT, bytes(rgb)).save_png(path)
    os.chmod(path, 0o644)


def _zombie(pid):
    try:
        with open(f"/proc/{pid}/stat", encoding="utf-8") as f:
            return f.read().rpartition(")")[2].split()[0] == "Z"
    except OSError:
        return True


def session_user():
    """The account the session runs as, and the prefix that switches to it."""
    if os.geteuid() != 0:
        return None, []
    try:
        pwd.getpwnam("nobody")
    except KeyError:
        raise unittest.SkipTest("running as root and there is no nobody account for the compositor")
    if shutil.which("setpriv") is None:
        raise unittest.SkipTest("running as root without setpriv to leave it for the compositor")
    return "nobody", ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"]


class Compositor(xtools.XTools):
    """What the compositors share: folders, environment, clients run as the session's user; the X
    tools run on its XWayland."""

    def __init__(self, prefix):
        self.user, self.prefix = session_user()
        self.root = H.make_temp_dir(prefix)
        os.chmod(self.root, 0o755)
        self.home = os.path.join(self.root, "home")
        self.runtime = os.path.join(self.root, "run")
        os.makedirs(os.path.join(self.home, ".config"))
        os.makedirs(self.runtime, mode=0o700)
        os.chmod(self.runtime, 0o700)
        self.extra_env = {}
        self.wayland = self.x_display = None
        self.procs = []
        self.strays = []  # processes of the session that it did not start itself

    def own(self, path):
        if not self.user:
            return
        entry = pwd.getpwnam(self.user)
        for folder, dirs, files in os.walk(path):
            for name in [folder] + [os.path.join(folder, n) for n in dirs + files]:
                os.chown(name, entry.pw_uid, entry.pw_gid)

    def env(self, extra=None):
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.home,
               "XDG_CONFIG_HOME": os.path.join(self.home, ".config"), "XDG_RUNTIME_DIR": self.runtime,
               "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8", **self.extra_env}
        env.update(extra or {})
        return env

    def client_env(self, extra=None):
        return self.env({"WAYLAND_DISPLAY": self.wayland, "DISPLAY": self.x_display, **(extra or {})})

    @property
    def x_prefix(self):
        return self.prefix

    def x_env(self):
        return self.client_env()

    def log(self, name):
        path = os.path.join(self.root, name)
        if not os.path.exists(path):
            return ""
        with open(path, "rb") as f:
            return f.read().decode(errors="replace")[-3000:]

    def start(self, args, log_name, env=None, client=True):
        with open(os.path.join(self.root, log_name), "ab") as log:
            full = self.client_env(env) if client else self.env(env)
            # A variable given as None is left out: a native Wayland client gets no DISPLAY.
            full = {k: v for k, v in full.items() if v is not None}
            proc = H.start_process(self.prefix + args, env=full,
                                   stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)
        self.procs.append(proc)
        return proc

    def run(self, args, env=None, check=True):
        """A client of the session, as the session's user; its standard output."""
        done = subprocess.run(self.prefix + args, env=self.client_env(env), capture_output=True,
                              timeout=H.TOOL_TIMEOUT)
        if check and done.returncode != 0:
            raise H.HarnessError(f"{args[0]} failed with {done.returncode}: {done.stderr.decode(errors='replace')}")
        return done.stdout if done.returncode == 0 else None

    def wayland_socket(self, proc):
        if proc.poll() is not None:
            raise H.HarnessError(f"the compositor ended with {proc.returncode}: {self.log('compositor.log')}")
        names = sorted(n for n in os.listdir(self.runtime) if n.startswith("wayland-") and not n.endswith(".lock"))
        return names[0] if names else None

    def stop(self):
        self.stop_strays()
        for proc in reversed(self.procs):
            H.stop_process(proc)
        H.remove_temp_dir(self.root)

    # -- X tools as the session's user (XTools'), driven as on Xvfb by harness.Gesture
    def gesture(self):
        return H.Gesture(self)

    def content_rect(self, wid):
        """A window's content area on the X side, frame left out."""
        return self.geometry(wid)

    # -- the program
    def start_veilometer(self, veil, panel_place=(700, 100), prefs=None, env=None):
        """veilometer with a windowed veil at veil (x, y, width, height) and its panel at
        panel_place, as the session starts it; a Veilometer once both windows are shown."""
        binary = os.environ.get("VEILOMETER_BIN", "")
        if not os.access(binary, os.X_OK):
            raise unittest.SkipTest("veilometer is not built")
        state = os.path.join(self.home, ".local", "state")
        values = dict(H.WINDOWED_PREFS, **{"Fenetre Win": "%d,%d" % panel_place,
                                           "Fenetre Transp": ",".join(map(str, veil)),
                                           "WinTransp PleinEcran": "False"})
        values.update(prefs or {})
        H.write_prefs(values, os.path.join(self.home, ".config"))
        H.mark_compositor_note_shown(state)
        self.own(self.home)
        full = {"QT_QPA_PLATFORM": "xcb", "QT_ACCESSIBILITY": "0", "NO_AT_BRIDGE": "1",
                "XDG_STATE_HOME": state, **(env or {})}
        return Veilometer(self, self.start([binary], "veilometer.log", env=full))

    # -- the loupe
    def write_loupe_settings(self, place):
        config = os.path.join(self.home, ".config")
        with open(os.path.join(config, SETTINGS_NAME), "w", encoding="utf-8") as f:
            f.write(f"Zoom :@: 8\nSize :@: 240, 240\nPlace :@: {place[0]}, {place[1]}\n")
        self.own(config)

    def loupe_window(self, pid=None):
        """The shown loupe's X window (of process pid, when given), or None."""
        args = ["search", "--onlyvisible"] + (["--pid", str(pid)] if pid else []) + ["--name", "^Loupe$"]
        out = self.xdotool(*args, check=False).split()
        return out[0] if out else None

    def program_loupe(self):
        """The loupe's window once the program has started it; the loupe is ended with the
        session, so that the next program does not take it for its own."""
        wid = H.wait_for(self.loupe_window, message="the loupe started by the program")
        pid = int(self.xdotool("getwindowpid", wid).strip())
        if pid not in self.strays:
            self.strays.append(pid)
        return wid

    def stop_strays(self):
        for pid in self.strays:
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGTERM)
            H.wait_for(lambda: not os.path.exists(f"/proc/{pid}") or _zombie(pid), timeout=H.TOOL_TIMEOUT,
                       message=f"the loupe {pid} to end")
        self.strays = []

    def start_loupe(self, place, env=None):
        """A loupe at place (x, y) of the X display; its process, X window and rectangle."""
        self.write_loupe_settings(place)
        proc = self.start([H.loupe_binary()], "loupe.log", env={"QT_ACCESSIBILITY": "0", "NO_AT_BRIDGE": "1",
                                                                **(env or {})})

        def window():
            if proc.poll() is not None:
                raise H.HarnessError(f"the loupe ended with {proc.returncode}: {self.log('loupe.log')}")
            return self.loupe_window(proc.pid)
        wid = H.wait_for(window, message="the loupe's window")
        return proc, wid, self.geometry(wid)

    def window_picture(self, wid):
        """A window as it drew itself, from the X side."""
        return H.Image.from_ppm(self.window_ppm(wid))


class Veilometer:
    """The program running in a session: its process, panel and veil (X ids as text)."""

    def __init__(self, session, proc):
        self.session, self.proc = session, proc
        self.panel = H.wait_for(lambda: self._window(lambda name: name == '"Veilometer"'),
                                timeout=20 * H.SLOW, message="the panel")
        # The veil is the program's window with an empty title; it may be named after the panel shows.
        self.veil = H.wait_for(lambda: self._window(lambda name: name in ("", '""')), timeout=10 * H.SLOW,
                               message="the veil")

    def _window(self, title_fits):
        if self.proc.poll() is not None:
            raise H.HarnessError(f"veilometer ended with {self.proc.returncode}: "
                                 f"{self.session.log('veilometer.log')}")
        for wid in self.session.xdotool("search", "--onlyvisible", "--pid", self.proc.pid, check=False).split():
            name = self.session.xprop(wid, "WM_NAME")
            if name is not None and title_fits(name):
                return wid
        return None

    def veil_point(self, x, y):
        r = self.session.content_rect(self.veil)
        return r.x + x, r.y + y

    def drag_in_veil(self, start, end, steps=8):
        """A press at start, moves to end, a release: points of the veil's content area."""
        a, b = self.veil_point(*start), self.veil_point(*end)
        self.session.gesture().move(*a).pause(H.STEP_PAUSE).down().path(a, b, steps).pause().up().run()

    def control_center(self, name):
        panel = self.session.content_rect(self.panel)
        x, y, w, h = H.CONTROLS[name]
        return panel.x + x + w // 2, panel.y + panel.height - H.UNFOLDED_HEIGHT + y + h // 2

    def click_control(self, name):
        self.session.gesture().move(*self.control_center(name)).pause(H.STEP_PAUSE).down().up().run()

    def copied(self, name, want):
        """Clicks a readout until the clipboard holds want; the last text copied."""
        seen = []

        def copied():
            self.click_control(name)
            seen[:] = [self.session.clipboard()]
            return seen[0] == want
        try:
            H.wait_for(copied, message=f"{want!r} copied from {name}")
        except H.HarnessError:
            pass
        return seen[0] if seen else None


class Sway(Compositor):
    """A headless sway; grim shows the screen as the compositor composes it."""

    def __init__(self, background, loupe_place):
        super().__init__("veilometer-sway-")
        self.display_file = os.path.join(self.root, "display")
        config = os.path.join(self.root, "config")
        with open(config, "w", encoding="utf-8") as f:
            f.write(f"output HEADLESS-1 resolution {WIDTH}x{HEIGHT} position 0,0\n"
                    f"output * bg {background} fill\n"
                    "xwayland enable\n"
                    "default_border none\n"
                    "focus_follows_mouse no\n"
                    # sway gives its children the X display of its XWayland.
                    f"exec printenv DISPLAY > {self.display_file}\n")
        self.own(self.root)
        try:
            proc = self.start(["sway", "-c", config], "compositor.log", client=False,
                              env={"WLR_BACKENDS": "headless", "WLR_LIBINPUT_NO_DEVICES": "1",
                                   "WLR_RENDERER": "pixman"})
            self.wayland = H.wait_for(lambda: self.wayland_socket(proc), timeout=15 * H.SLOW,
                                      message="sway's Wayland socket")
            self.x_display = H.wait_for(lambda: self._x_display(proc), timeout=15 * H.SLOW,
                                        message="sway's X display")
            # As sway gives its clients: where its IPC listens.
            self.extra_env["SWAYSOCK"] = H.wait_for(self._ipc_socket, message="sway's IPC socket")
        except BaseException:
            self.stop()
            raise

    def _x_display(self, proc):
        self.wayland_socket(proc)
        if not os.path.exists(self.display_file):
            return None
        with open(self.display_file, encoding="utf-8") as f:
            name = f.read().strip()
        return name if name.startswith(":") and os.path.exists("/tmp/.X11-unix/X" + name[1:]) else None

    def _ipc_socket(self):
        names = [n for n in os.listdir(self.runtime) if n.startswith("sway-ipc.")]
        return os.path.join(self.runtime, names[0]) if names else None

    def screenshot(self):
        return H.Image.from_ppm(self.run(["grim", "-t", "ppm", "-"]))


class KWin(Compositor):
    """kwin_wayland on a virtual output, on a session bus of its own, with swaybg as the desktop.
    desktop_entry: the loupe's, installed where KWin looks for it, or None."""

    def __init__(self, background, desktop_entry):
        super().__init__("veilometer-kwin-")
        # A copy: the installed binary's file capability cannot be granted everywhere.
        kwin = os.path.join(self.root, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland"), kwin)
        data = os.path.join(self.home, ".local", "share")
        os.makedirs(os.path.join(data, "applications"))
        if desktop_entry:
            shutil.copy(desktop_entry, os.path.join(data, "applications"))
        self.extra_env = {"XDG_DATA_HOME": data, "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "KDE"}
        self.display_file = os.path.join(self.root, "display")
        # KWin starts it once XWayland is up, with DISPLAY set.
        teller = os.path.join(self.root, "tell-display")
        with open(teller, "w", encoding="utf-8") as f:
            f.write(f"#!/usr/bin/python3\nimport os\nopen({self.display_file!r}, 'w').write(os.environ['DISPLAY'])\n")
        os.chmod(teller, 0o755)
        self.own(self.root)
        try:
            bus = self.start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                              f"--address=unix:path={self.runtime}/bus"], "dbus.log", client=False)
            self.extra_env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={self.runtime}/bus"
            H.wait_for(lambda: bus.poll() is None and os.path.exists(os.path.join(self.runtime, "bus")),
                       message="the session bus")
            proc = self.start([kwin, "--virtual", "--xwayland", "--width", str(WIDTH), "--height", str(HEIGHT),
                               "--socket", "wayland-veil", teller], "compositor.log", client=False)
            self.wayland = H.wait_for(lambda: self.wayland_socket(proc), timeout=20 * H.SLOW,
                                      message="KWin's Wayland socket")
            self.x_display = H.wait_for(lambda: self._x_display(proc), timeout=20 * H.SLOW,
                                        message="KWin's X display")
            self.start(["swaybg", "-i", background, "-m", "fill"], "swaybg.log")
        except BaseException:
            self.stop()
            raise

    def _x_display(self, proc):
        self.wayland_socket(proc)
        if not os.path.exists(self.display_file):
            return None
        with open(self.display_file, encoding="utf-8") as f:
            return f.read().strip() or None


def find_cells(picture, rect, pointer, centre=None):
    """The picture (a screenshot, or the loupe's own window with rect at 0, 0) once the loupe
    shows the pixel under the pointer (of colour centre, the background's by default): the
    middle of that pixel's cell, or None."""
    centre = centre or pattern(*pointer)
    hits = [(x, y) for y in range(rect.y, rect.y + rect.height - STATUS_HEIGHT)
            for x in range(rect.x, rect.x + rect.width) if picture.pixel(x, y) == centre]
    if len(hits) < 16:
        return None
    xs, ys = sorted(x for x, _ in hits), sorted(y for _, y in hits)
    if xs[-1] - xs[0] >= 8 or ys[-1] - ys[0] >= 8:
        raise H.HarnessError(f"the pointer's colour {centre} in more than one cell")
    return xs[len(xs) // 2], ys[len(ys) // 2]


def check_cells(test, picture, rect, pointer, middle, zoom=8, colour_at=pattern):
    """The cells around the pointer's are the screen's pixels beside it (colour_at(x, y), the
    background's by default), one cell apart, and the view is not black."""
    px, py = pointer
    cx, cy = middle
    for dx in range(-3, 4):
        for dy in range(-3, 4):
            want = colour_at(px + dx, py + dy)
            got = picture.pixel(cx + dx * zoom, cy + dy * zoom)
            test.assertEqual(got, want, f"cell {dx},{dy}: {got} instead of {want}")
    view = (rect.x, rect.y, rect.width, rect.height - STATUS_HEIGHT)
    black = picture.count((0, 0, 0), view)
    test.assertLess(black, rect.width * rect.height // 50, "the loupe shows black")


def check_loupe_copies(test, session, wid, pointer, colour_at=pattern, press=None):
    """Ctrl+C in the loupe (press(), xdotool's keys to its window wid by default) copies the
    colour under the pointer, colour_at(*pointer); pressed again until it does, while the
    loupe's first picture of the screen is on its way."""
    want = H.hex_text(colour_at(*pointer))
    session.set_clipboard("<nothing copied>")
    press = press or (lambda: session.xdotool("key", "--window", wid, "ctrl+c"))
    seen = []

    def copied():
        press()
        seen[:] = [session.clipboard()]
        return seen[0] == want
    try:
        H.wait_for(copied, message=f"{want} on the clipboard")
    except H.HarnessError as error:
        test.fail(f"pointer {pointer}: the loupe copies {seen[0] if seen else None!r}, not {want}"
                  f" (the X side's pointer: {session.pointer()}): {error}")


def check_loupe_reads(test, session, wid, pointer, colour_at=pattern, picture=None, rect=None, press=None):
    """The loupe (X window wid) reads the screen around the pointer: Ctrl+C copies the colour
    under it (see check_loupe_copies) and its cells show the pixels around it (colour_at(x, y)).
    picture() gives what is looked at, with the loupe at rect in it: its own window by default."""
    check_loupe_copies(test, session, wid, pointer, colour_at, press)
    if picture is None:
        g = session.geometry(wid)
        rect = H.Rect(0, 0, g.width, g.height)
        picture = lambda: session.window_picture(wid)  # noqa: E731
    found = []

    def cells():
        shot = picture()
        middle = find_cells(shot, rect, pointer, colour_at(*pointer))
        if middle:
            found[:] = [shot, middle]
        return middle
    H.wait_for(cells, message=f"the loupe's cells around {pointer}")
    check_cells(test, found[0], rect, pointer, found[1], colour_at=colour_at)


def check_notice(test, picture, rect):
    """The view is the loupe's grey with light text on it: no black, no false pixels."""
    view = (rect.x, rect.y, rect.width, rect.height - STATUS_HEIGHT)
    test.assertGreater(picture.count(OUTSIDE, view), rect.width * rect.height // 2, "no grey view")
    test.assertEqual(picture.count((0, 0, 0), view), 0, "the loupe shows black")
    test.assertGreater(picture.count((255, 255, 255), view), 20, "no text on the loupe")
    # A line of text across the view, not just the centre cell's outline over an empty view.
    columns = {x for y in range(rect.y, rect.y + rect.height - STATUS_HEIGHT)
               for x in range(rect.x, rect.x + rect.width) if min(picture.pixel(x, y)) > 160}
    test.assertGreater(len(columns), rect.width // 4, "only the centre cell's outline: no text on the loupe")


def check_seen_through(test, samples, alpha=0.6):
    """samples: (seen, under) colours. Each seen is its under with one constant light colour
    laid over at alpha: a blend, not an opaque sheet nor the bare picture."""
    sheet = None
    for seen, under in samples:
        implied = tuple((c - u * (1 - alpha)) / alpha for c, u in zip(seen, under))
        sheet = sheet or implied
        for c, u, k in zip(seen, under, sheet):
            test.assertLessEqual(abs(c - (k * alpha + u * (1 - alpha))), 2.5, f"{seen} is no blend over {under}")
    test.assertTrue(all(200 <= k <= 256 for k in sheet), f"a light sheet, not {sheet}")


# Drags on a veil at 100, 100 (veil points), the size and diagonal they read.
MEASURES = [((50, 60), (150, 140), "101, 81", "129"),
            ((320, 260), (200, 190), "121, 71", "140")]


def check_measures(test, session, program):
    """Each drag leaves its exact size on the clipboard by Ctrl+C and by a click on the size
    readout, and the diagonal by a click on its own."""
    for start, end, size, diagonal in MEASURES:
        with test.subTest(start=start, end=end):
            program.drag_in_veil(start, end)
            seen = []

            def by_key():
                session.xdotool("key", "ctrl+c")
                seen[:] = [session.clipboard()]
                return seen[0] == size
            try:
                H.wait_for(by_key, message=f"{size!r} copied by Ctrl+C")
            except H.HarnessError:
                test.fail(f"Ctrl+C copied {seen[0]!r}, not {size!r}")
            test.assertEqual(program.copied("StTextTaillRect", size), size)
            test.assertEqual(program.copied("StTextDiagRect", diagonal), diagonal)


def check_veil_in_loupe(test, session, loupe, point, under):
    """With the pointer at point over a veil at 60 %, the loupe's cells around it are the
    picture (under(x, y): its colour at that screen point) seen through the veil."""
    session.xdotool("mousemove", *point)
    rect = session.content_rect(loupe)
    own = H.Rect(0, 0, rect.width, rect.height)
    last = []

    def check():
        session.xdotool("key", "--window", loupe, "ctrl+c")
        copied = session.clipboard() or ""
        picture = session.window_picture(loupe)
        centre = tuple(int(copied[i:i + 2], 16) for i in (1, 3, 5)) if len(copied) == 7 else None
        middle = centre and find_cells(picture, own, point, centre)
        if not middle:
            return False
        cx, cy = middle
        last[:] = [[(picture.pixel(cx + dx * 8, cy + dy * 8), under(point[0] + dx, point[1] + dy))
                    for dx in range(-3, 4) for dy in range(-3, 4)]]
        try:
            check_seen_through(test, last[0])
        except AssertionError:
            return False
        return True
    try:
        H.wait_for(check, message="the loupe's cells showing the veil")
    except H.HarnessError:
        test.assertTrue(last, "the loupe shows no cell of the colour it copies")
        check_seen_through(test, last[0])
        raise


class Mutter(Compositor):
    """A headless mutter on a virtual monitor with its XWayland, on a session bus of its own with a
    PipeWire daemon, which its screen cast needs. Without layer-shell there is no Wayland
    background: the caller shows its picture in an X window."""

    def __init__(self, pipewire=True):
        super().__init__("veilometer-mutter-")
        self.mover = None
        self.extra_env = {"XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "GNOME",
                          "DBUS_SESSION_BUS_ADDRESS": f"unix:path={self.runtime}/bus"}
        self.display_file = os.path.join(self.root, "display")
        # mutter starts it once XWayland is up, with DISPLAY and XAUTHORITY set, and ends when it
        # ends: so it stays while mutter does.
        teller = os.path.join(self.root, "tell-display")
        with open(teller, "w", encoding="utf-8") as f:
            f.write("#!/usr/bin/python3\nimport os, time\n"
                    f"open({self.display_file!r} + '.new', 'w').write(os.environ['DISPLAY'] + '\\n'"
                    " + os.environ.get('XAUTHORITY', ''))\n"
                    f"os.rename({self.display_file!r} + '.new', {self.display_file!r})\n"
                    "parent = os.getppid()\n"
                    "while os.getppid() == parent:\n    time.sleep(0.2)\n")
        os.chmod(teller, 0o755)
        self.own(self.root)
        try:
            bus = self.start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                              f"--address=unix:path={self.runtime}/bus"], "dbus.log", client=False)
            H.wait_for(lambda: bus.poll() is None and os.path.exists(os.path.join(self.runtime, "bus")),
                       message="the session bus")
            self.pipewire = None
            if pipewire:
                self.pipewire = self.start(["pipewire"], "pipewire.log", client=False)
                H.wait_for(lambda: self.pipewire.poll() is None
                           and os.path.exists(os.path.join(self.runtime, "pipewire-0")), message="PipeWire's socket")
            proc = self.start(["mutter", "--headless", "--wayland", "--virtual-monitor", f"{WIDTH}x{HEIGHT}",
                               "--wayland-display", "wayland-veil", "--", teller], "compositor.log", client=False)
            self.wayland = H.wait_for(lambda: self.wayland_socket(proc), timeout=20 * H.SLOW,
                                      message="mutter's Wayland socket")
            self.x_display = H.wait_for(lambda: self._x_display(proc), timeout=20 * H.SLOW,
                                        message="mutter's X display")
        except BaseException:
            self.stop()
            raise

    def _x_display(self, proc):
        self.wayland_socket(proc)
        if not os.path.exists(self.display_file):
            return None
        with open(self.display_file, encoding="utf-8") as f:
            lines = f.read().split("\n")
        if len(lines) > 1 and lines[1]:
            self.extra_env["XAUTHORITY"] = lines[1]
        return lines[0].strip() or None

    def stop_pipewire(self):
        if self.pipewire:
            H.stop_process(self.pipewire)

    def stop(self):
        if self.mover:
            # End of input: the mover stops its remote-desktop session before it goes.
            for pipe in (self.mover.stdin, self.mover.stdout):
                pipe.close()
            try:
                self.mover.wait(timeout=H.TOOL_TIMEOUT)
            except subprocess.TimeoutExpired:
                pass
        super().stop()

    # -- native Wayland clients and the pointer
    def show_native_picture(self, path):
        """The picture at path, full screen at (0, 0), in a native Wayland window: its process,
        once the full-screen frame is painted."""
        tool = helper_program("veil-wayland-picture")
        require_qt_wayland()
        log = "native-picture.log"
        proc = self.start([tool, path], log, env={"DISPLAY": None, "QT_QPA_PLATFORM": "wayland",
                                                   "QT_WAYLAND_DISABLE_WINDOWDECORATION": "1",
                                                   "QT_ACCESSIBILITY": "0", "NO_AT_BRIDGE": "1"})

        def shown():
            if proc.poll() is not None:
                raise H.HarnessError(f"the native picture ended with {proc.returncode}: {self.log(log)}")
            return f"shown {WIDTH}x{HEIGHT}" in self.log(log)
        H.wait_for(shown, timeout=10 * H.SLOW, message="the native picture, full screen")
        return proc

    def move_pointer(self, x, y):
        """Moves mutter's own pointer to (x, y) through its remote-desktop service, as a real
        device would: native windows see it, and the X side only over its own windows."""
        if not self.mover:
            tool = helper_program("veil-mutter-pointer")
            with open(os.path.join(self.root, "mover.log"), "ab") as log:
                self.mover = H.start_process(self.prefix + [tool], env=self.client_env(), stdin=subprocess.PIPE,
                                             stdout=subprocess.PIPE, stderr=log, start_new_session=True)
            self.procs.append(self.mover)
            self._mover_answer("ready")
        self.mover.stdin.write(f"move {x} {y}\n".encode())
        self.mover.stdin.flush()
        self._mover_answer("ok")

    def _mover_answer(self, expected):
        line = b""
        deadline = time.monotonic() + H.TOOL_TIMEOUT
        while not line.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.mover.stdout], [], [], left)[0]:
                raise H.HarnessError(f"the pointer mover did not answer {expected!r}: {self.log('mover.log')}")
            byte = os.read(self.mover.stdout.fileno(), 1)
            if not byte:
                raise H.HarnessError(f"the pointer mover ended: {line.decode(errors='replace')}"
                                     f" {self.log('mover.log')}")
            line += byte
        if line.decode(errors="replace").strip() != expected:
            raise H.HarnessError(f"the pointer mover: {line.decode(errors='replace').strip()}")
