# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drives the built veilometer under its own Xvfb, the way a user would.

Standard library only. Every X tool runs without a shell, with an argument list, against the
harness's own display. The binary is named by VEILOMETER_BIN (CTest sets it). Each Session gets
a fresh HOME and XDG_CONFIG_HOME of its own, so tests in one file start from nothing.

    class MyTest(harness.ScreenTestCase):          # one Xvfb + openbox for the class
        def test_square(self):
            with self.session(prefs=harness.WINDOWED_PREFS) as s:
                s.drag_in_veil((50, 50), (80, 70), hold=["shift"])
                self.assertEqual(s.read_readout("StTextTaillRect"), "21, 21")

Input goes through XTEST (xdotool), so the program sees real key and button state: Alt, Shift and
Ctrl in each pointer event's own state, the space bar through its key events and one look at the
keyboard when the button goes down. A Gesture pauses after every key or button change (PAUSE,
scaled by VEILOMETER_E2E_SLOW on a slow machine) so that each change is handled before the next.
"""

import atexit
import configparser
import contextlib
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib
from dataclasses import dataclass

from xtools import SLOW, TOOL_TIMEOUT, WAIT_TIMEOUT, HarnessError, Rect, XTools, wait_for  # noqa: F401

PAUSE = 0.12 * SLOW  # after a key or button change, before the next one
STEP_PAUSE = 0.015  # between the pointer positions of a drag

PREFS_NAME = "Veilometer Prefs.txt"
WAITING = "\u2026"  # the readouts' text while there is no value
DEGREE = "\u00b0"
OUTLINE = (127, 0, 127)  # the shape's default colour, magenta
# What Ctrl+C in a message box puts between its parts.
DIALOG_SEPARATOR = "---------------------------"

# Panel controls: (left, top, width, height) in the panel's content area, under the menu bar.
CONTROLS = {
    "SliderTransp": (5, 41, 120, 16),
    "StTextCoordMouse": (30, 5, 66, 14),
    "StTextPCentTransp": (139, 39, 26, 14),
    "StTextTaillRect": (99, 5, 66, 14),
    "DisclosTriang": (2, 11, 18, 18),
    "CheckBoxLoupe": (5, 65, 152, 20),
    "StaticTextVersion": (108, 139, 57, 16),
    "StaticTextNomProg": (5, 98, 160, 36),
    "StaticTextBuild": (5, 139, 57, 16),
    "BevButtFront": (2, 1, 12, 12),
    "BevButtImgFd": (15, 1, 12, 12),
    "StTextDiagRect": (99, 19, 66, 14),
    "StTextAngRect": (30, 19, 66, 14),
}
READOUTS = ("StTextTaillRect", "StTextDiagRect", "StTextAngRect")
CONTENT_WIDTH = 170
UNFOLDED_HEIGHT = 160
FOLDED_HEIGHT = 34
# A spot of the unfolded panel that holds no control: clicking it only focuses the panel.
PANEL_BLANK_SPOT = (150, 91)

# A known windowed start: veil and panel apart, nothing overlapping, no first-start note.
WINDOWED_PREFS = {
    "Fenetre Win": "900,100",
    "Disclos Triangle": "True",
    "Slider Transp": "60",
    "WinTransp PleinEcran": "False",
    "Fenetre Transp": "100,100,600,400",
    "Lancer Loupe": "False",
}

X_TOOLS = ("Xvfb", "xdotool", "xprop", "xwininfo", "xclip", "import")


_started = []  # every process started here and not yet stopped, oldest first
_temp_dirs = []  # folders made here and not yet removed


def _stop_leftovers():
    for proc in reversed(list(_started)):
        with contextlib.suppress(Exception):
            stop_process(proc)
    for path in _temp_dirs:
        shutil.rmtree(path, ignore_errors=True)


def make_temp_dir(prefix):
    path = tempfile.mkdtemp(prefix=prefix)
    _temp_dirs.append(path)
    return path


def remove_temp_dir(path):
    shutil.rmtree(path, ignore_errors=True)
    if path in _temp_dirs:
        _temp_dirs.remove(path)


def _end_on_signal(signum, frame):
    # unittest lets KeyboardInterrupt through; the processes still running are stopped at exit.
    raise KeyboardInterrupt(f"signal {signum}")


atexit.register(_stop_leftovers)
for _sig in (signal.SIGTERM, signal.SIGHUP):
    if signal.getsignal(_sig) is signal.SIG_DFL:
        signal.signal(_sig, _end_on_signal)


def require_tools(*names):
    """Raises unittest.SkipTest naming the tools that are not installed."""
    missing = [n for n in (names or X_TOOLS) if shutil.which(n) is None]
    if missing:
        raise unittest.SkipTest("missing tools: " + ", ".join(missing))


@dataclass(frozen=True)
class SizeHints:
    min_size: tuple  # (w, h) or None
    max_size: tuple  # (w, h) or None


def close_colour(a, b, tolerance=0):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def outline_problems(image, box, colour=OUTLINE):
    """Where the rectangle outline of box (left, top, width, height) is missing along its edges, or
    lies on the ring just outside them or on the pixels just inside the side edges; at most 8."""
    left, top, width, height = box
    right, bottom = left + width - 1, top + height - 1
    problems = []
    for x in range(left, right + 1):
        for y in (top, bottom):
            if image.pixel(x, y) != colour:
                problems.append(f"no outline at {x},{y}")
    for y in range(top + 1, bottom):
        for x in (left, right):
            if image.pixel(x, y) != colour:
                problems.append(f"no outline at {x},{y}")
        for x in ((left + 1, right - 1) if width > 2 else ()):
            if image.pixel(x, y) == colour:
                problems.append(f"outline at {x},{y}, off the edge")
    ring = [(x, y) for x in range(left - 1, right + 2) for y in (top - 1, bottom + 1)]
    ring += [(x, y) for y in range(top, bottom + 1) for x in (left - 1, right + 1)]
    problems += [f"outline spills to {x},{y}" for x, y in ring if image.pixel(x, y) == colour]
    return problems[:8]


def hex_text(rgb):
    """A colour as the loupe copies it, #RRGGBB."""
    return "#%02X%02X%02X" % tuple(rgb)


def build_folder():
    """Where the tested build lies: VEILOMETER_BUILD, else the program's own folder."""
    return os.environ.get("VEILOMETER_BUILD") or os.path.dirname(os.environ.get("VEILOMETER_BIN", ""))


def loupe_binary():
    """The built veilometer-loupe (the build puts it beside the program, which looks for it there)."""
    return os.path.join(build_folder(), "veilometer-loupe")


class Image:
    """An RGB picture read from the X server."""

    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel {x},{y} outside {self.width}x{self.height}")
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def count(self, colour, rect=None, tolerance=0):
        """Number of pixels within tolerance of colour, in rect (x, y, w, h) or everywhere."""
        x0, y0, w, h = rect if rect else (0, 0, self.width, self.height)
        if tolerance == 0 and rect is None:
            return self._exact_count(bytes(colour))
        n = 0
        for y in range(max(0, y0), min(self.height, y0 + h)):
            for x in range(max(0, x0), min(self.width, x0 + w)):
                if close_colour(self.pixel(x, y), colour, tolerance):
                    n += 1
        return n

    def _exact_count(self, rgb):
        n, start = 0, 0
        while True:
            i = self.rgb.find(rgb, start)
            if i < 0:
                return n
            if i % 3 == 0:
                n += 1
                start = i + 3
            else:
                start = i + 1

    def save_png(self, path):
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))
        png = (b"\x89PNG\r\n\x1a\n"
               + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(png)

    @classmethod
    def from_ppm(cls, data):
        """Reads a binary PPM (P6, 8 bits), as `import ... ppm:-` writes it."""
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        pos += 1  # the single whitespace after maxval
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise HarnessError(f"unexpected picture header {fields!r}")
        width, height = int(fields[1]), int(fields[2])
        rgb = data[pos:pos + width * height * 3]
        if len(rgb) != width * height * 3:
            raise HarnessError("short picture data")
        return cls(width, height, bytes(rgb))


def expected_opacity(percent):
    """_NET_WM_WINDOW_OPACITY for a percentage, as a 32-bit cardinal."""
    return round(percent / 100 * 0xFFFFFFFF)


OPACITY_STEP = 0xFFFFFFFF / 255  # Qt keeps a widget's opacity in 1/255 steps


def status_kib(pid, field):
    """A size field of /proc/PID/status ("VmRSS", "VmHWM", ...), in KiB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise HarnessError(f"no {field} for {pid}")


def start_process(args, **kwargs):
    """Popen, remembered so that it is stopped at exit if nobody stops it before."""
    proc = subprocess.Popen(args, **kwargs)
    _started.append(proc)
    return proc


def stop_process(proc, grace=3.0):
    """Ends a process that this harness started: SIGTERM, then SIGKILL; never anything else."""
    if proc in _started:
        _started.remove(proc)
    if proc.poll() is None:
        with contextlib.suppress(ProcessLookupError):
            proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            with contextlib.suppress(ProcessLookupError):
                proc.kill()
            proc.wait(timeout=grace)


class Gesture:
    """A sequence of pointer and key actions sent by one xdotool run.

    Every key or button change is followed by PAUSE, so that the program has handled what came
    before it when the next change happens. Keys still held when run() ends are released.
    """

    def __init__(self, display):
        self.display = display
        self.args = []
        self.held_keys = []
        self.held_buttons = []

    def _pause(self, seconds=None):
        self.args += ["sleep", f"{PAUSE if seconds is None else seconds:.3f}"]
        return self

    def pause(self, seconds=None):
        return self._pause(seconds)

    def move(self, x, y):
        self.args += ["mousemove", str(int(x)), str(int(y))]
        return self

    def path(self, start, end, steps=8):
        """Pointer positions from start (exclusive) to end (inclusive) in equal steps."""
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
            self._pause(STEP_PAUSE)
        return self

    def down(self, button=1):
        self.args += ["mousedown", str(button)]
        self.held_buttons.append(button)
        return self._pause()

    def up(self, button=1):
        self.args += ["mouseup", str(button)]
        if button in self.held_buttons:
            self.held_buttons.remove(button)
        return self._pause()

    def key_down(self, *keys):
        for k in keys:
            self.args += ["keydown", k]
            self.held_keys.append(k)
        return self._pause() if keys else self

    def key_up(self, *keys):
        for k in keys:
            self.args += ["keyup", k]
            if k in self.held_keys:
                self.held_keys.remove(k)
        return self._pause() if keys else self

    def key(self, *chords):
        """Presses and releases each chord in turn ("Escape", "ctrl+q")."""
        for chord in chords:
            self.args += ["key", chord]
            self._pause()
        return self

    def run(self, keep_held=False):
        """Sends it all; held keys and buttons are released unless keep_held (a later gesture or
        Display.release_all_keys lets them go)."""
        if not keep_held:
            for b in list(self.held_buttons):
                self.up(b)
            self.key_up(*reversed(self.held_keys))
        if self.args:
            self.display.xdotool(*self.args, timeout=TOOL_TIMEOUT + len(self.args) * 0.05)
        self.args = []


class Display(XTools):
    """A private Xvfb screen, optionally with openbox managing its windows.

    monitors: (x, y, width, height) rectangles of the root that clients see as separate screens
    (RandR monitors, set with xrandr), or None for one screen."""

    def __init__(self, width=1280, height=1024, depth=24, wm=True, openbox_config=None, workdir=None,
                 client_env=None, compositor=False, monitors=None):
        self.width, self.height = width, height
        self.client_env = dict(client_env or {})  # given to every client started here
        self.workdir = workdir or make_temp_dir("veilometer-x-")
        self._own_workdir = workdir is None
        self._procs = []
        self.name = None
        self.wm = None
        try:
            self._start_xvfb(width, height, depth)
            if monitors:
                self._set_monitors(monitors)
            if wm:
                self._start_openbox(openbox_config)
            if compositor:
                self._start_compositor()
        except BaseException:
            self.stop()
            raise

    # -- processes
    def _log(self, name):
        return open(os.path.join(self.workdir, name), "ab")

    def _start_xvfb(self, width, height, depth):
        read_end, write_end = os.pipe()
        try:
            with self._log("xvfb.log") as log:
                proc = start_process(
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x{depth}",
                     "-nolisten", "tcp", "-noreset"],
                    pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                    start_new_session=True)
            self._procs.append(proc)
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + 15 * SLOW
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or proc.poll() is not None:
                    raise HarnessError("Xvfb did not start: " + self.read_log("xvfb.log"))
                ready, _, _ = select.select([read_end], [], [], left)
                if ready:
                    piece = os.read(read_end, 32)
                    if not piece:
                        raise HarnessError("Xvfb closed its display pipe: " + self.read_log("xvfb.log"))
                    number += piece
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        self.name = ":" + number.decode().strip()

    def _set_monitors(self, monitors):
        # The first takes Xvfb's only output; Xvfb runs with -noreset, or they would go with the
        # last client. Set before any client reads the screens.
        for i, (x, y, w, h) in enumerate(monitors):
            self.run(["xrandr", "--setmonitor", f"VEIL-{i}", f"{w}/{w // 4}x{h}/{h // 4}+{x}+{y}",
                      "screen" if i == 0 else "none"])
        listed = self.run(["xrandr", "--listmonitors"])
        if not listed.startswith(f"Monitors: {len(monitors)}"):
            raise HarnessError("xrandr did not set the monitors: " + listed)

    def _start_openbox(self, config):
        args = ["openbox", "--sm-disable"]
        if config:
            args += ["--config-file", config]
        with self._log("openbox.log") as log:
            self.wm = start_process(args, env=self.env(), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                    start_new_session=True)
        self._procs.append(self.wm)

        def wm_ready():
            if self.wm.poll() is not None:
                raise HarnessError("openbox ended: " + self.read_log("openbox.log"))
            return "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        wait_for(wm_ready, timeout=15 * SLOW, message="openbox to manage the screen")

    def _start_compositor(self):
        """xcompmgr: per-pixel alpha shows what lies under a window, as on a desktop."""
        with self._log("xcompmgr.log") as log:
            proc = start_process(["xcompmgr"], env=self.env(), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                 start_new_session=True)
        self._procs.append(proc)
        # No tool reads a selection's owner: give it the moment it takes to redirect the screen.
        time.sleep(0.5 * SLOW)
        if proc.poll() is not None:
            raise HarnessError("xcompmgr ended: " + self.read_log("xcompmgr.log"))

    BACKDROP_RULES = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <applications>
    <application class="Display*" title="ImageMagick*">
      <decor>no</decor><focus>no</focus><layer>below</layer>
      <position force="yes"><x>0</x><y>0</y></position>
    </application>
  </applications>
</openbox_config>
"""

    def show_backdrop(self, ppm_path):
        """Shows a picture in a window without title bar at the screen's top-left, below every
        other window: openbox must run with BACKDROP_RULES. Openbox keeps a one-pixel border
        around it, so the picture's pixel (0, 0) lands on the screen's (1, 1)."""
        with self._log("backdrop.log") as log:
            proc = start_process(["display", "-geometry", "+0+0", "-borderwidth", "0", ppm_path],
                                 env=self.env(), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                 start_new_session=True)
        self._procs.append(proc)
        return proc

    def read_log(self, name):
        try:
            with open(os.path.join(self.workdir, name), "rb") as f:
                return f.read().decode(errors="replace")
        except OSError:
            return ""

    def env(self, extra=None):
        env = dict(os.environ)
        for key in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY", "SESSION_MANAGER"):
            env.pop(key, None)
        env["DISPLAY"] = self.name
        env.update(self.client_env)
        if extra:
            env.update(extra)
        return env

    def x_env(self):
        return self.env()

    def run(self, args, check=True, input=None, timeout=TOOL_TIMEOUT, binary=False):
        """Runs one X client to completion and returns its standard output."""
        return self.x_run(args, check=check, input=input, timeout=timeout, binary=binary)

    def stop(self):
        for proc in reversed(self._procs):
            stop_process(proc)
        self._procs = []
        if self._own_workdir:
            remove_temp_dir(self.workdir)

    # -- windows and their properties (the rest is XTools')
    def top_windows(self, pid=None):
        """Shown top-level client windows, of one process when pid is given."""
        if self.wm:
            # The window manager's list holds exactly the mapped clients; cheaper than a tree walk.
            ids = self.client_list()
            if pid is None:
                return ids
            return [w for w in ids if self.cardinal(w, "_NET_WM_PID") == pid]
        criteria = ["--pid", pid] if pid is not None else ["--name", ""]
        return [int(w) for w in self.xdotool("search", "--onlyvisible", *criteria, check=False).split()]

    def net_wm_state(self, wid):
        return self.atoms(wid, "_NET_WM_STATE")

    def window_types(self, wid):
        return self.atoms(wid, "_NET_WM_WINDOW_TYPE")

    def size_hints(self, wid):
        out = self.run(["xprop", "-id", str(wid), "WM_NORMAL_HINTS"])
        def pair(label):
            m = re.search(label + r" size:\s*(\d+) by (\d+)", out)
            return (int(m.group(1)), int(m.group(2))) if m else None
        return SizeHints(pair("minimum"), pair("maximum"))

    def frame_extents(self, wid):
        """(left, right, top, bottom) of the window manager's frame, zeros without one."""
        value = self.xprop(wid, "_NET_FRAME_EXTENTS")
        return tuple(int(v) for v in value.split(",")) if value else (0, 0, 0, 0)

    def focus(self, wid):
        """Gives a window the keyboard focus, through the window manager when there is one."""
        self.xdotool("windowactivate" if self.wm else "windowfocus", "--sync", wid, check=False)
        wait_for(lambda: self.focused_window() == wid, message=f"window {wid} to get the focus")

    def loupe_colour(self, loupe):
        """What Ctrl+C in the loupe's window copies: the colour at its centre, #RRGGBB."""
        def copy():
            self.focus(loupe)
            self.key("ctrl+c")
        return self.copied_by(copy, message="the loupe to copy a colour")

    # -- input: real XTEST events, as from a keyboard and a mouse
    def gesture(self):
        return Gesture(self)

    def move(self, x, y):
        self.gesture().move(x, y).run()  # not --sync: it waits forever when already there

    def click(self, x, y, button=1, hold=(), hold_after_press=()):
        """A click at (x, y). Keys in hold go down before the press; keys in hold_after_press go
        down after it, which is how Alt reaches a client under openbox (Alt + press moves windows)."""
        g = self.gesture().move(x, y).pause(STEP_PAUSE).key_down(*hold).down(button).key_down(*hold_after_press)
        g.up(button).key_up(*reversed(hold_after_press)).key_up(*reversed(hold)).run()

    def drag(self, start, end, steps=8, button=1, hold=()):
        """Presses at start, moves to end in steps, releases; keys in hold are held throughout."""
        g = self.gesture().move(*start).pause(STEP_PAUSE).key_down(*hold).down(button)
        g.path(start, end, steps).pause().up(button).key_up(*reversed(hold)).run()

    def key(self, *chords):
        """Presses and releases each chord in turn at the focused window."""
        self.gesture().key(*chords).run()

    def type_text(self, text):
        """Types text at the focused window, character by character (a path into a dialog)."""
        self.xdotool("type", "--delay", 20, "--", text, timeout=TOOL_TIMEOUT + len(text) * 0.05)

    def key_down(self, *keys):
        """Presses keys and leaves them down (pair with key_up; release_all_keys cleans up)."""
        self.xdotool(*[a for k in keys for a in ("keydown", k)], "sleep", f"{PAUSE:.3f}")

    def key_up(self, *keys):
        self.xdotool(*[a for k in keys for a in ("keyup", k)], "sleep", f"{PAUSE:.3f}")

    def release_all_keys(self):
        args = [a for k in ("shift", "ctrl", "alt", "super", "space") for a in ("keyup", k)]
        args += [a for b in (1, 2, 3) for a in ("mouseup", str(b))]
        self.xdotool(*args, check=False)

    # -- pictures
    def screenshot(self, wid="root", path=None):
        """What the window shows (the whole screen for "root"), optionally saved as a PNG."""
        image = Image.from_ppm(self.window_ppm(wid))
        if path:
            image.save_png(path)
        return image


COMPOSITOR_NOTE_MARK = os.path.join("veilometer", "compositor-note-shown")


def compositor_note_mark(state_home):
    """The file whose presence says the note about a missing compositing manager was shown."""
    return os.path.join(state_home, COMPOSITOR_NOTE_MARK)


def mark_compositor_note_shown(state_home):
    path = compositor_note_mark(state_home)
    os.makedirs(os.path.dirname(path), mode=0o700, exist_ok=True)
    open(path, "w").close()


def prefs_path(config_home):
    return os.path.join(config_home, PREFS_NAME)


def display_conf_path(config_home):
    return os.path.join(config_home, "veilometer", "display.conf")


def read_display_conf(config_home):
    """{"section/key": value} of the display choices' file, read with Python's own INI parser."""
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(display_conf_path(config_home), encoding="utf-8")
    return {f"{section}/{key}": value for section in parser.sections() for key, value in parser[section].items()}


def colon_path(path):
    """A POSIX path in the settings file's form: the volume's name, then the names below its mount."""
    path = os.path.realpath(path)
    out = subprocess.run(["findmnt", "-n", "-P", "-o", "TARGET,LABEL", "-T", path], capture_output=True,
                         text=True, timeout=TOOL_TIMEOUT, check=True).stdout
    fields = dict(re.findall(r'(\w+)="([^"]*)"', out))
    target, label = fields["TARGET"], fields.get("LABEL", "")
    volume = label or ("Root" if target == "/" else os.path.basename(target.rstrip("/")))
    below = os.path.relpath(path, target).split(os.sep)
    return ":".join([volume] + [name.replace(":", "/") for name in below if name != "."])


def write_prefs(values, config_home):
    """Writes the settings file from a dict (in its order) or a list of raw lines."""
    lines = [f"{k} :@: {v}" for k, v in values.items()] if isinstance(values, dict) else list(values)
    path = prefs_path(config_home)
    os.makedirs(config_home, exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(line + "\n" for line in lines))
    return path


def read_prefs(config_home):
    """The settings file as a dict key -> value (later lines win), or None when it is missing."""
    path = prefs_path(config_home)
    if not os.path.exists(path):
        return None
    result = {}
    with open(path, encoding="utf-8", newline="") as f:
        for line in f.read().splitlines():
            key, sep, value = line.partition(" :@: ")
            if sep:
                result[key] = value
    return result


class Program:
    """The running veilometer on a Display."""

    def __init__(self, display, binary=None, args=(), env=None, log_path=None):
        self.display = display
        self.binary = binary or os.environ.get("VEILOMETER_BIN")
        if not self.binary or not os.access(self.binary, os.X_OK):
            raise HarnessError(f"no veilometer binary (VEILOMETER_BIN={self.binary!r})")
        self.log_path = log_path or os.path.join(display.workdir, "veilometer.log")
        extra = {"QT_QPA_PLATFORM": "xcb", "QT_ACCESSIBILITY": "0", "NO_AT_BRIDGE": "1"}
        extra.update(env or {})
        with open(self.log_path, "ab") as log:
            self.proc = start_process([self.binary, *args], env=display.env(extra), stdin=subprocess.DEVNULL,
                                      stdout=log, stderr=log, start_new_session=True)
        self.status = None
        self._kinds = {}

    @property
    def pid(self):
        return self.proc.pid

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def running(self):
        return self.proc.poll() is None

    def kind(self, wid):
        """"dialog", "panel" (titled "Veilometer"), "veil" (empty title) or "other"."""
        if wid not in self._kinds:
            p = self.display.props(wid, "WM_NAME", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE")
            name = Display.unquote(p["WM_NAME"])
            if "_NET_WM_WINDOW_TYPE_DIALOG" in (p["_NET_WM_WINDOW_TYPE"] or "") \
                    or "_NET_WM_STATE_MODAL" in (p["_NET_WM_STATE"] or ""):
                kind = "dialog"
            elif name == "Veilometer":
                kind = "panel"
            elif not name:
                kind = "veil"
            else:
                kind = "other"
            if kind != "veil" or p["WM_NAME"] is not None:  # a fresh window may not be named yet
                self._kinds[wid] = kind
            return kind
        return self._kinds[wid]

    def find(self, kind):
        """Ids of this program's shown windows of one kind: "panel", "veil", "dialog"."""
        if not self.running():
            raise HarnessError(f"veilometer ended with {self.proc.returncode}:\n{self.log()}")
        return [w for w in self.display.top_windows(self.pid) if self.kind(w) == kind]

    def wait_window(self, kind, timeout=WAIT_TIMEOUT):
        return wait_for(lambda: self.find(kind), timeout=timeout, message=f"the {kind} window")[0]

    def wait_exit(self, timeout=WAIT_TIMEOUT):
        try:
            self.status = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired as error:
            raise HarnessError(f"veilometer still running after {timeout:.0f} s") from error
        return self.status

    def stop(self):
        stop_process(self.proc)
        if self.status is None:
            self.status = self.proc.returncode


class Session:
    """The program started on a screen, with a HOME and XDG_CONFIG_HOME of its own.

    display: a Display to use (left running at the end), or None for a new one (wm, width,
    height, openbox_config choose it; it is stopped at the end). prefs: a dict or line list
    written as the settings file first; None means no file (a first start). dismiss_note: "auto"
    presses Return on the first-start note, which must show when no settings file exists; True
    presses it if a note shows at all; False leaves it up. start=False only prepares: call
    start() (again after a quit, to see what was kept). compositor_note=False marks the note about
    a missing compositing manager as already shown (Xvfb has none), True lets it show. Use as a
    context manager; what it started ends on exit. VEILOMETER_E2E_KEEP=1 keeps the session's folder (logs, home) and says where.
    """

    def __init__(self, prefs=None, display=None, wm=True, width=1280, height=1024, dismiss_note="auto",
                 start=True, openbox_config=None, env=None, compositor_note=False):
        self.display = display
        self.compositor_note = compositor_note
        self._own_display = display is None
        self.program = None
        self.prefs = prefs
        self.dismiss_note = dismiss_note
        self._env = env
        self._start = start
        self._display_args = dict(width=width, height=height, wm=wm, openbox_config=openbox_config)
        self.panel = self.veil = None
        self.root = self.home = self.config_home = self.runtime_dir = self.state_home = None

    def __enter__(self):
        try:
            self.root = make_temp_dir("veilometer-e2e-")
            self.home = os.path.join(self.root, "home")
            self.config_home = os.path.join(self.home, ".config")
            self.runtime_dir = os.path.join(self.root, "run")
            self.state_home = os.path.join(self.home, ".local", "state")
            os.makedirs(self.config_home)
            os.makedirs(self.runtime_dir, mode=0o700)
            if not self.compositor_note:
                mark_compositor_note_shown(self.state_home)
            if self.prefs is not None:
                self.write_prefs(self.prefs)
            if self._own_display:
                workdir = os.path.join(self.root, "x")
                os.makedirs(workdir)
                self.display = Display(workdir=workdir, **self._display_args)
            if self._start:
                self.start()
        except BaseException:
            self.close(dump=True)
            raise
        return self

    def __exit__(self, kind, value, tb):
        self.close(dump=kind is not None)
        return False

    @property
    def width(self):
        return self.display.width

    @property
    def height(self):
        return self.display.height

    def program_env(self):
        env = {"HOME": self.home, "XDG_CONFIG_HOME": self.config_home, "XDG_RUNTIME_DIR": self.runtime_dir,
               "XDG_STATE_HOME": self.state_home}
        env.update(self._env or {})
        return env

    # -- the settings file of this session
    def prefs_path(self):
        return prefs_path(self.config_home)

    def write_prefs(self, values):
        return write_prefs(values, self.config_home)

    def read_prefs(self):
        return read_prefs(self.config_home)

    def display_conf_path(self):
        """The display choices' file of this session."""
        return display_conf_path(self.config_home)

    def read_display_conf(self):
        return read_display_conf(self.config_home)

    # -- the program
    def start(self):
        """Starts the program and waits until its panel and veil are shown."""
        first_start = not os.path.exists(self.prefs_path())
        self.program = Program(self.display, env=self.program_env(),
                               log_path=os.path.join(self.root, "veilometer.log"))
        self.panel = self.program.wait_window("panel", timeout=WAIT_TIMEOUT * 2)
        self.veil = self.program.wait_window("veil", timeout=WAIT_TIMEOUT * 2)
        if self.dismiss_note == "auto":
            if first_start and not self.dismiss_first_start_note(timeout=WAIT_TIMEOUT):
                raise HarnessError("no note on the first start")
        elif self.dismiss_note:
            self.dismiss_first_start_note()
        self.settle()
        return self.program

    def dismiss_first_start_note(self, timeout=1.5):
        """Presses Return on the first-start note when one shows; True when it did."""
        try:
            note = self.program.wait_window("dialog", timeout=timeout)
        except HarnessError:
            return False
        self.focus(note)
        self.display.key("Return")
        wait_for(lambda: not self.program.find("dialog"), message="the first-start note to close")
        return True

    def settle(self, pause=0.15):
        """Lets the program and the window manager catch up with what was just done."""
        time.sleep(pause * SLOW)

    def quit(self, timeout=WAIT_TIMEOUT):
        """Ctrl+Q in the focused panel; returns the exit status."""
        self.focus(self.panel)
        self.display.key("ctrl+q")
        return self.program.wait_exit(timeout)

    def close(self, dump=False):
        if dump:
            self.dump_logs()
        if self.display:
            with contextlib.suppress(Exception):
                self.display.release_all_keys()
        if self.program:
            self.program.stop()
        if self.display and self._own_display:
            self.display.stop()
        if self.root:
            if os.environ.get("VEILOMETER_E2E_KEEP"):
                if self.root in _temp_dirs:
                    _temp_dirs.remove(self.root)
                sys.stderr.write(f"session files kept in {self.root}\n")
            else:
                remove_temp_dir(self.root)
            self.root = None

    def dump_logs(self):
        if self.program:
            with contextlib.suppress(OSError):
                text = self.program.log()
                if text.strip():
                    sys.stderr.write("--- veilometer output ---\n" + text + "\n")
        if self.display:
            for name in ("openbox.log", "xvfb.log"):
                text = "\n".join(line for line in self.display.read_log(name).splitlines()
                                 if "debian-menu.xml" not in line)
                if text.strip():
                    sys.stderr.write(f"--- {name} ---\n{text}\n")

    # -- shortcuts to the display
    def __getattr__(self, name):
        display = self.__dict__.get("display")
        if display is not None and hasattr(display, name):
            return getattr(display, name)
        raise AttributeError(name)

    # -- the panel
    def panel_layout(self):
        """(top-left corner of the controls' area under the menu bar, in screen coordinates, and
        the panel's scale): its fixed width tells how far the desktop scales it."""
        g = self.display.geometry(self.panel)
        scale = g.width / CONTENT_WIDTH
        unfolded = round(UNFOLDED_HEIGHT * scale)
        content = unfolded if g.height >= unfolded else round(FOLDED_HEIGHT * scale)
        return (g.x, g.y + g.height - content), scale

    def panel_content_origin(self):
        """Screen position of the top-left corner of the controls' area, under the menu bar."""
        return self.panel_layout()[0]

    def menubar_rect(self):
        """The panel's menu bar ("Fichier", "Édition") in screen coordinates."""
        g = self.display.geometry(self.panel)
        ox, oy = self.panel_content_origin()
        return Rect(g.x, g.y, g.width, oy - g.y)

    def panel_point(self, x, y):
        """A point of the controls' area, in the panel's own (unscaled) pixels, on the screen."""
        (ox, oy), scale = self.panel_layout()
        return (ox + round(x * scale), oy + round(y * scale))

    def control_rect(self, name):
        """A panel control's rectangle in screen coordinates, scaled with the panel."""
        x, y, w, h = CONTROLS[name]
        (ox, oy), scale = self.panel_layout()
        return Rect(ox + round(x * scale), oy + round(y * scale), round(w * scale), round(h * scale))

    def click_control(self, name, at=None, button=1, **keys):
        """Clicks a panel control at its centre, or at (x, y) inside it (keys: see Display.click)."""
        r = self.control_rect(name)
        x, y = (r.x + at[0], r.y + at[1]) if at else r.center()
        self.display.click(x, y, button, **keys)

    def read_readout(self, name, timeout=WAIT_TIMEOUT):
        """Clicks a readout label and returns the text that the click put on the clipboard."""
        return self.display.copied_by(lambda: self.click_control(name), timeout=timeout,
                                      message=f"{name} to copy its text")

    def readouts(self):
        """(size, diagonal, angle) as the three clickable readouts copy them."""
        return tuple(self.read_readout(n) for n in READOUTS)

    def alt_click_front(self, bounds, step="the veil's switch"):
        """Alt-click on the front button, which switches the veil between full screen and window;
        waits for the veil to cover bounds (x, y, width, height)."""
        self.click_control("BevButtFront", hold_after_press=["alt"])
        try:
            wait_for(lambda: self.display.geometry(self.veil).as_tuple() == tuple(bounds), message=step)
        except HarnessError as error:
            raise HarnessError(f"{step}: the veil at {self.display.geometry(self.veil)}, not {bounds}") from error

    # -- dialogs
    def read_dialog(self, timeout=WAIT_TIMEOUT):
        """Waits for the program's dialog and returns (its id, its texts as Ctrl+C in it copies
        them: title, message, [explanation,] the buttons' line)."""
        dialog = self.program.wait_window("dialog", timeout=timeout)

        def copy():
            self.focus(dialog)
            self.display.key("ctrl+c")
        text = self.display.copied_by(copy, message="the dialog's text on the clipboard")
        # "", title, message, [explanation,] buttons, ""
        return dialog, [part.strip("\n") for part in text.split(DIALOG_SEPARATOR)][1:-1]

    def close_dialog(self, dialog, key="Return"):
        """Presses key in the dialog and waits until no dialog of the program is left."""
        self.focus(dialog)
        self.display.key(key)
        wait_for(lambda: not self.program.find("dialog"), message="the dialog to close")

    def change_display_choice(self):
        """A display choice changed the way a user does: Ctrl+E in the panel for the spacing
        mode, then one wheel notch over the veil for its tolerance, which is kept at once."""
        self.focus(self.panel)
        self.display.key("ctrl+e")
        self.settle()
        g = self.display.geometry(self.veil)
        self.display.click(g.x + g.width // 2, g.y + g.height // 2, button=4)
        self.settle()

    # -- the veil
    def veil_point(self, x, y):
        g = self.display.geometry(self.veil)
        return (g.x + x, g.y + y)

    def drag_in_veil(self, start, end, **kwargs):
        """A drag between two points of the veil's content area (see Display.drag)."""
        self.display.drag(self.veil_point(*start), self.veil_point(*end), **kwargs)

    def veil_opacity(self):
        return self.display.cardinal(self.veil, "_NET_WM_WINDOW_OPACITY")


class ScreenTestCase(unittest.TestCase):
    """Tests that share one screen per class; each test starts its own program with session()."""

    wm = True
    compositor = False
    screen = (1280, 1024)
    monitors = None  # see Display

    @classmethod
    def openbox_config(cls):
        """A configuration file for openbox, or None for its defaults."""
        return None
    tools = X_TOOLS + ("openbox",)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        require_tools(*(t for t in cls.tools if cls.wm or t != "openbox"))
        cls.display = Display(*cls.screen, wm=cls.wm, compositor=cls.compositor, monitors=cls.monitors,
                              openbox_config=cls.openbox_config() if cls.wm else None)
        cls.addClassCleanup(cls.display.stop)

    def session(self, **kwargs):
        kwargs.setdefault("display", self.display)
        return Session(**kwargs)


def write_backdrop_rules(folder):
    """openbox's configuration for Display.show_backdrop, written in folder; its path."""
    path = os.path.join(folder, "rc.xml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(Display.BACKDROP_RULES)
    return path


def write_bordered_ppm(path, size, colour_at):
    """A picture of the screen's size for Display.show_backdrop, as the screen will show it:
    openbox's one-pixel border takes the first row and column, so screen (x, y) is colour_at(x, y)."""
    w, h = size
    with open(path, "wb") as f:
        f.write(b"P6 %d %d 255\n" % (w, h))
        f.write(bytes(c for y in range(1, h + 1) for x in range(1, w + 1) for c in colour_at(x, y)))


class BackdropTestCase(ScreenTestCase):
    """Tests on a composited desktop (openbox and xcompmgr) over a picture shown below every window."""

    compositor = True
    tools = X_TOOLS + ("openbox", "xcompmgr", "display")

    @classmethod
    def openbox_config(cls):
        folder = make_temp_dir("veilometer-openbox-")
        cls.addClassCleanup(remove_temp_dir, folder)
        return write_backdrop_rules(folder)

    @classmethod
    def show_picture(cls, path, point, colour):
        """Shows the picture and waits until the screen has colour at point."""
        cls.display.show_backdrop(path)
        wait_for(lambda: cls.display.screenshot().pixel(*point) == colour, timeout=15 * SLOW,
                 message="the picture on the screen")
