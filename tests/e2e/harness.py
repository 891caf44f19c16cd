"""Drives the built veilometer under its own Xvfb, the way a user would.

Standard library only. Every X tool runs without a shell, with an argument list, against the
session's own display. The test's HOME and XDG_CONFIG_HOME are already temporary (the CTest
wrapper makes them); the binary is named by VEILOMETER_BIN.

Typical use:

    with harness.Session(prefs=harness.WINDOWED_PREFS) as s:
        panel, veil = s.panel, s.veil
        s.drag_in(veil, (50, 50), (80, 70), hold=["shift"])
        s.assertEqual(s.read_readout("StTextTaillRect"), "21, 21")
"""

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
import zlib
from dataclasses import dataclass

TOOL_TIMEOUT = 10.0
WAIT_TIMEOUT = 8.0

PREFS_NAME = "Veilometer Prefs.txt"
WAITING = "\u2026"  # the readouts' text while there is no value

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


class HarnessError(AssertionError):
    """A step of the harness did not happen in time or a tool failed."""


def _end_on_signal(signum, frame):
    # Unwinds through the sessions' cleanup, so no Xvfb outlives a killed test.
    raise SystemExit(128 + signum)


for _sig in (signal.SIGTERM, signal.SIGHUP):
    if signal.getsignal(_sig) is signal.SIG_DFL:
        signal.signal(_sig, _end_on_signal)


def _tool_missing(names):
    return [n for n in names if shutil.which(n) is None]


def require_tools(*names):
    """Raises unittest.SkipTest naming the X tools that are not installed."""
    import unittest
    missing = _tool_missing(names or ("Xvfb", "xdotool", "xprop", "xwininfo", "xclip", "import"))
    if missing:
        raise unittest.SkipTest("missing tools: " + ", ".join(missing))


def wait_for(condition, timeout=WAIT_TIMEOUT, interval=0.05, message="condition"):
    """Polls condition() until it returns a true value, which is returned; raises on timeout."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = condition()
            if value:
                return value
        except HarnessError as error:
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise HarnessError(f"timed out after {timeout:.1f} s waiting for {message}{detail}")
        time.sleep(interval)


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    width: int
    height: int

    def center(self):
        return (self.x + self.width // 2, self.y + self.height // 2)

    def as_tuple(self):
        return (self.x, self.y, self.width, self.height)


@dataclass(frozen=True)
class SizeHints:
    min_size: tuple  # (w, h) or None
    max_size: tuple  # (w, h) or None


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
        n = 0
        for y in range(max(0, y0), min(self.height, y0 + h)):
            for x in range(max(0, x0), min(self.width, x0 + w)):
                if close_colour(self.pixel(x, y), colour, tolerance):
                    n += 1
        return n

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
        # P6, maxval 255: "P6" w h maxval, each followed by one whitespace; comments start with '#'.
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
        pos += 1
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise HarnessError(f"unexpected picture header {fields!r}")
        width, height = int(fields[1]), int(fields[2])
        rgb = data[pos:pos + width * height * 3]
        if len(rgb) != width * height * 3:
            raise HarnessError("short picture data")
        return cls(width, height, bytes(rgb))


def close_colour(a, b, tolerance=0):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def expected_opacity(percent):
    """_NET_WM_WINDOW_OPACITY for a percentage, as a 32-bit cardinal."""
    return round(percent / 100 * 0xFFFFFFFF)


OPACITY_STEP = 0xFFFFFFFF / 255  # Qt keeps a widget's opacity in 1/255 steps


class Display:
    """A private Xvfb screen, optionally with openbox managing its windows."""

    def __init__(self, width=1280, height=1024, depth=24, wm=True, openbox_config=None, workdir=None,
                 client_env=None):
        self.width, self.height = width, height
        self.client_env = dict(client_env or {})  # given to every client started here
        self.workdir = workdir or tempfile.mkdtemp(prefix="veilometer-x-")
        self._own_workdir = workdir is None
        self._procs = []
        self.name = None
        self.wm = None
        try:
            self._start_xvfb(width, height, depth)
            if wm:
                self._start_openbox(openbox_config)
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
                proc = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x{depth}",
                     "-nolisten", "tcp", "-noreset"],
                    pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                    start_new_session=True)
            self._procs.append(proc)
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + 15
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

    def _start_openbox(self, config):
        args = ["openbox", "--sm-disable"]
        if config:
            args += ["--config-file", config]
        with self._log("openbox.log") as log:
            self.wm = subprocess.Popen(args, env=self.env(), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                       start_new_session=True)
        self._procs.append(self.wm)

        def wm_ready():
            if self.wm.poll() is not None:
                raise HarnessError("openbox ended: " + self.read_log("openbox.log"))
            out = self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
            return "window id" in out
        wait_for(wm_ready, timeout=15, message="openbox to manage the screen")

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

    def run(self, args, check=True, input=None, timeout=TOOL_TIMEOUT, binary=False):
        """Runs one X client to completion and returns its standard output."""
        try:
            done = subprocess.run(args, env=self.env(), input=input, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired as error:
            raise HarnessError(f"{args[0]} took more than {timeout} s: {args}") from error
        if check and done.returncode != 0:
            raise HarnessError(f"{args} failed with {done.returncode}: {done.stderr.decode(errors='replace')}")
        return done.stdout if binary else done.stdout.decode(errors="replace")

    def stop(self):
        for proc in reversed(self._procs):
            stop_process(proc)
        self._procs = []
        if self._own_workdir:
            shutil.rmtree(self.workdir, ignore_errors=True)

    # -- windows
    def xdotool(self, *args, check=True):
        return self.run(["xdotool", *map(str, args)], check=check)

    def search(self, *criteria):
        """Window ids that xdotool search finds (e.g. "--onlyvisible", "--class", "veilometer")."""
        out = self.xdotool("search", *criteria, check=False)
        return [int(w) for w in out.split()]

    def geometry(self, wid):
        """The window's client area in screen coordinates."""
        out = self.run(["xwininfo", "-id", str(wid)])
        def field(label):
            m = re.search(r"^\s*" + re.escape(label) + r":\s+(-?\d+)", out, re.M)
            if not m:
                raise HarnessError(f"xwininfo gave no {label} for {wid}")
            return int(m.group(1))
        return Rect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                    field("Height"))

    def is_viewable(self, wid):
        out = self.run(["xwininfo", "-id", str(wid)], check=False)
        return "IsViewable" in out

    def xprop(self, wid, prop):
        """The raw value text of one property, or None when the window does not have it."""
        out = self.run(["xprop", "-id", str(wid), prop], check=False)
        if "not found" in out or "no such atom" in out or not out.strip():
            return None
        head, sep, rest = out.partition("=")
        if not sep:
            head, sep, rest = out.partition(":")
            return rest.strip() if sep else None
        return rest.strip()

    def atoms(self, wid, prop):
        value = self.xprop(wid, prop)
        return set() if not value else {a.strip() for a in value.split(",")}

    def net_wm_state(self, wid):
        return self.atoms(wid, "_NET_WM_STATE")

    def window_types(self, wid):
        return self.atoms(wid, "_NET_WM_WINDOW_TYPE")

    def cardinal(self, wid, prop):
        value = self.xprop(wid, prop)
        if value is None:
            return None
        return int(value.split(",")[0])

    def text_property(self, wid, prop):
        value = self.xprop(wid, prop)
        if value is None:
            return None
        m = re.match(r'^"(.*)"$', value, re.S)
        return m.group(1) if m else value

    def size_hints(self, wid):
        out = self.run(["xprop", "-id", str(wid), "WM_NORMAL_HINTS"])
        def pair(label):
            m = re.search(label + r" size:\s*(\d+) by (\d+)", out)
            return (int(m.group(1)), int(m.group(2))) if m else None
        return SizeHints(pair("minimum"), pair("maximum"))

    def frame_extents(self, wid):
        """(left, right, top, bottom) of the window manager's frame, zeros without one."""
        value = self.xprop(wid, "_NET_FRAME_EXTENTS")
        if not value:
            return (0, 0, 0, 0)
        return tuple(int(v) for v in value.split(","))

    def active_window(self):
        """The window that the window manager calls active, or None."""
        out = self.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], check=False)
        m = re.search(r"window id # (0x[0-9a-fA-F]+)", out)
        return int(m.group(1), 16) or None if m else None

    # -- input: real XTEST events, as from a keyboard and a mouse
    def pointer(self):
        out = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return (int(values["X"]), int(values["Y"]))

    def move(self, x, y):
        # Not --sync: it waits forever when the pointer already is at the target.
        x, y = int(x), int(y)
        self.xdotool("mousemove", x, y)
        target = (min(max(x, 0), self.width - 1), min(max(y, 0), self.height - 1))
        wait_for(lambda: self.pointer() == target, timeout=3, interval=0.01, message=f"pointer at {target}")

    def mouse_down(self, button=1):
        self.xdotool("mousedown", button)

    def mouse_up(self, button=1):
        self.xdotool("mouseup", button)

    def click(self, x, y, button=1, pause=0.05, hold=(), hold_after_press=()):
        """A click at (x, y). Keys in hold go down before the press; keys in hold_after_press go
        down after it, which is how Alt reaches a client under openbox (Alt + press moves windows)."""
        self.move(x, y)
        self.key_down(*hold)
        pressed = []
        try:
            self.mouse_down(button)
            time.sleep(pause)
            self.key_down(*hold_after_press)
            pressed = list(hold_after_press)
            time.sleep(pause)
            self.mouse_up(button)
            time.sleep(pause)
        finally:
            self.key_up(*pressed)
            self.key_up(*hold)

    def key_down(self, *keys):
        for k in keys:
            self.xdotool("keydown", k)

    def key_up(self, *keys):
        for k in reversed(keys):
            self.xdotool("keyup", k)

    def key(self, *keys):
        """Presses and releases each key chord in turn, e.g. key("ctrl+q") or key("Left", "Left")."""
        self.xdotool("key", "--delay", 30, *keys)

    def drag(self, start, end, steps=8, button=1, pause=0.02, hold=(), release_keys_before_up=False):
        """Presses at start, moves to end in steps, releases; keys in hold are held throughout."""
        self.move(*start)
        self.key_down(*hold)
        try:
            self.mouse_down(button)
            time.sleep(pause)
            self.move_in_steps(start, end, steps, pause)
            if release_keys_before_up:
                self.key_up(*hold)
                hold = ()
            self.mouse_up(button)
            time.sleep(pause)
        finally:
            self.key_up(*hold)

    def move_in_steps(self, start, end, steps=8, pause=0.02):
        for i in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
            time.sleep(pause)

    def release_all_keys(self):
        for k in ("shift", "ctrl", "alt", "super", "space"):
            self.xdotool("keyup", k, check=False)
        for b in (1, 2, 3):
            self.xdotool("mouseup", b, check=False)

    # -- clipboard
    def clipboard(self, selection="clipboard"):
        """The clipboard text as UTF-8, or None when nobody offers text."""
        try:
            done = subprocess.run(["xclip", "-selection", selection, "-o"], env=self.env(), capture_output=True,
                                  timeout=TOOL_TIMEOUT)
        except subprocess.TimeoutExpired as error:
            raise HarnessError("xclip -o did not answer") from error
        return done.stdout.decode("utf-8") if done.returncode == 0 else None

    def set_clipboard(self, text, selection="clipboard"):
        """Takes the clipboard over with text (xclip serves it until someone else takes it)."""
        with open(os.devnull, "wb") as null:
            proc = subprocess.Popen(["xclip", "-selection", selection, "-i"], env=self.env(),
                                    stdin=subprocess.PIPE, stdout=null, stderr=null)
            proc.communicate(text.encode("utf-8"), timeout=TOOL_TIMEOUT)
        wait_for(lambda: self.clipboard(selection) == text, message=f"clipboard to hold {text!r}")

    # -- pictures
    def screenshot(self, wid="root", path=None):
        """What the window shows (the whole screen for "root"), optionally saved as a PNG."""
        data = self.run(["import", "-window", str(wid), "-depth", "8", "ppm:-"], binary=True, timeout=20)
        image = Image.from_ppm(data)
        if path:
            image.save_png(path)
        return image


def stop_process(proc, grace=3.0):
    """Ends a process that this harness started: SIGTERM, then SIGKILL; never anything else."""
    if proc.poll() is None:
        with contextlib.suppress(ProcessLookupError):
            proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            with contextlib.suppress(ProcessLookupError):
                proc.kill()
            proc.wait(timeout=grace)


def prefs_path(config_home=None):
    base = config_home or os.environ.get("XDG_CONFIG_HOME") or os.path.join(os.path.expanduser("~"), ".config")
    return os.path.join(base, PREFS_NAME)


def write_prefs(values, config_home=None):
    """Writes the settings file from a dict (in its order) or a list of raw lines."""
    lines = [f"{k} :@: {v}" for k, v in values.items()] if isinstance(values, dict) else list(values)
    path = prefs_path(config_home)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("".join(line + "\n" for line in lines))
    return path


def read_prefs(config_home=None):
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

    def __init__(self, display, binary=None, args=(), env=None):
        self.display = display
        self.binary = binary or os.environ.get("VEILOMETER_BIN")
        if not self.binary or not os.access(self.binary, os.X_OK):
            raise HarnessError(f"no veilometer binary (VEILOMETER_BIN={self.binary!r})")
        self.log_path = os.path.join(display.workdir, "veilometer.log")
        extra = {"QT_QPA_PLATFORM": "xcb", "QT_ACCESSIBILITY": "0", "NO_AT_BRIDGE": "1"}
        extra.update(env or {})
        with open(self.log_path, "ab") as log:
            self.proc = subprocess.Popen([self.binary, *args], env=display.env(extra), stdin=subprocess.DEVNULL,
                                         stdout=log, stderr=log, start_new_session=True)
        self.status = None

    @property
    def pid(self):
        return self.proc.pid

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def running(self):
        return self.proc.poll() is None

    def windows(self, visible=True):
        """This program's top-level client windows."""
        criteria = ["--onlyvisible"] if visible else []
        return self.display.search(*criteria, "--pid", self.pid)

    def _classify(self, wid):
        d = self.display
        if "_NET_WM_WINDOW_TYPE_DIALOG" in d.window_types(wid) or "_NET_WM_STATE_MODAL" in d.net_wm_state(wid):
            return "dialog"
        name = d.text_property(wid, "WM_NAME")
        if name == "Veilometer":
            return "panel"
        if not name:
            return "veil"
        return "other"

    def find(self, kind, visible=True):
        """Ids of this program's windows of one kind: "panel", "veil", "dialog"."""
        if not self.running():
            raise HarnessError(f"veilometer ended with {self.proc.returncode}:\n{self.log()}")
        return [w for w in self.windows(visible) if self._classify(w) == kind]

    def wait_window(self, kind, timeout=WAIT_TIMEOUT, visible=True):
        found = wait_for(lambda: self.find(kind, visible), timeout=timeout, message=f"the {kind} window")
        return found[0]

    def wait_exit(self, timeout=WAIT_TIMEOUT):
        try:
            self.status = self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired as error:
            raise HarnessError(f"veilometer still running after {timeout} s") from error
        return self.status

    def stop(self):
        stop_process(self.proc)
        if self.status is None:
            self.status = self.proc.returncode


class Session:
    """An Xvfb screen (with openbox unless wm=False) and the program started on it.

    Each session has its own HOME and XDG_CONFIG_HOME (config_home), so tests in one file start
    from nothing. prefs: a dict or line list written as the settings file first; None means no
    file (a first start). dismiss_note: "auto" presses Return on the first-start note, which must
    show when no settings file exists; True presses it if a note shows at all; False leaves it up.
    start=False sets up the screen only: call start() (again after a quit, to see what was kept).
    Use as a context manager; everything started ends on exit. VEILOMETER_E2E_KEEP=1 keeps the
    session's folder (logs, home) and prints where it is.
    """

    def __init__(self, prefs=None, wm=True, width=1280, height=1024, dismiss_note="auto", start=True,
                 openbox_config=None, env=None):
        self.display = None
        self.program = None
        self.prefs = prefs
        self.dismiss_note = dismiss_note
        self._env = env
        self._start = start
        self._wm = wm
        self._size = (width, height)
        self._openbox_config = openbox_config
        self.panel = self.veil = None
        self.root = self.home = self.config_home = None

    def __enter__(self):
        try:
            self.root = tempfile.mkdtemp(prefix="veilometer-e2e-")
            self.home = os.path.join(self.root, "home")
            self.config_home = os.path.join(self.home, ".config")
            self.runtime_dir = os.path.join(self.root, "run")
            os.makedirs(self.config_home)
            os.makedirs(self.runtime_dir, mode=0o700)
            if self.prefs is not None:
                self.write_prefs(self.prefs)
            workdir = os.path.join(self.root, "x")
            os.makedirs(workdir)
            self.display = Display(*self._size, wm=self._wm, openbox_config=self._openbox_config, workdir=workdir,
                                   client_env={"HOME": self.home, "XDG_CONFIG_HOME": self.config_home,
                                               "XDG_RUNTIME_DIR": self.runtime_dir})
            if self._start:
                self.start()
        except BaseException:
            self.close(dump=True)
            raise
        return self

    def __exit__(self, kind, value, tb):
        self.close(dump=kind is not None)
        return False

    def program_env(self):
        return dict(self._env or {})

    # -- the settings file of this session
    def prefs_path(self):
        return prefs_path(self.config_home)

    def write_prefs(self, values):
        return write_prefs(values, self.config_home)

    def read_prefs(self):
        return read_prefs(self.config_home)

    def start(self):
        """Starts the program and waits until its panel and veil are shown."""
        first_start = not os.path.exists(self.prefs_path())
        self.program = Program(self.display, env=self.program_env())
        self.panel = self.program.wait_window("panel", timeout=15)
        self.veil = self.program.wait_window("veil", timeout=15)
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
        self.display.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], check=False)
        time.sleep(pause)

    def close(self, dump=False):
        if dump:
            self.dump_logs()
        if self.display:
            with contextlib.suppress(Exception):
                self.display.release_all_keys()
        if self.program:
            self.program.stop()
        if self.display:
            self.display.stop()
        if self.root:
            if os.environ.get("VEILOMETER_E2E_KEEP"):
                sys.stderr.write(f"session files kept in {self.root}\n")
            else:
                shutil.rmtree(self.root, ignore_errors=True)

    def dump_logs(self):
        if self.program:
            with contextlib.suppress(OSError):
                sys.stderr.write("--- veilometer output ---\n" + self.program.log() + "\n")
        if self.display:
            for name in ("openbox.log", "xvfb.log"):
                text = self.display.read_log(name)
                if text.strip():
                    sys.stderr.write(f"--- {name} ---\n{text}\n")

    # -- shortcuts to the display
    def __getattr__(self, name):
        display = self.__dict__.get("display")
        if display is not None and hasattr(display, name):
            return getattr(display, name)
        raise AttributeError(name)

    def focus(self, wid):
        """Gives a window the keyboard focus, through the window manager when there is one."""
        if self.display.wm:
            self.display.xdotool("windowactivate", "--sync", wid, check=False)
        else:
            self.display.xdotool("windowfocus", "--sync", wid, check=False)
        wait_for(lambda: self._has_focus(wid), message=f"window {wid} to get the focus")

    def _has_focus(self, wid):
        out = self.display.xdotool("getwindowfocus", "-f", check=False).split()
        return bool(out) and int(out[0]) == wid

    # -- the panel
    def panel_menubar_height(self):
        h = self.display.geometry(self.panel).height
        return h - UNFOLDED_HEIGHT if h >= UNFOLDED_HEIGHT else h - FOLDED_HEIGHT

    def panel_content_origin(self):
        g = self.display.geometry(self.panel)
        h = g.height
        menubar = h - UNFOLDED_HEIGHT if h >= UNFOLDED_HEIGHT else h - FOLDED_HEIGHT
        return (g.x, g.y + menubar)

    def panel_point(self, x, y):
        """Screen position of a point of the panel's content area."""
        ox, oy = self.panel_content_origin()
        return (ox + x, oy + y)

    def control_rect(self, name):
        """A panel control's rectangle in screen coordinates."""
        x, y, w, h = CONTROLS[name]
        sx, sy = self.panel_point(x, y)
        return Rect(sx, sy, w, h)

    def click_control(self, name, at=None, button=1, **keys):
        """Clicks a panel control at its centre, or at (x, y) inside it (keys: see Display.click)."""
        r = self.control_rect(name)
        x, y = (r.x + at[0], r.y + at[1]) if at else r.center()
        self.display.click(x, y, button, **keys)

    def read_readout(self, name, timeout=WAIT_TIMEOUT):
        """Clicks a readout label and returns the text it put on the clipboard."""
        sentinel = f"<nothing copied from {name} {time.monotonic_ns()}>"
        self.display.set_clipboard(sentinel)
        self.click_control(name)
        return wait_for(lambda: (lambda t: t if t not in (None, sentinel) else None)(self.display.clipboard()),
                        timeout=timeout, message=f"{name} to copy its text")

    def readouts(self):
        """(size, diagonal, angle) as the three clickable readouts copy them."""
        return tuple(self.read_readout(n) for n in ("StTextTaillRect", "StTextDiagRect", "StTextAngRect"))

    # -- the veil
    def veil_point(self, x, y):
        g = self.display.geometry(self.veil)
        return (g.x + x, g.y + y)

    def drag_in_veil(self, start, end, **kwargs):
        """A drag between two points of the veil's content area (see Display.drag)."""
        self.display.drag(self.veil_point(*start), self.veil_point(*end), **kwargs)
        self.settle(0.1)

    def veil_opacity(self):
        return self.display.cardinal(self.veil, "_NET_WM_WINDOW_OPACITY")

    def quit(self, timeout=WAIT_TIMEOUT):
        """Ctrl+Q from the focused panel; returns the exit status."""
        self.focus(self.panel)
        self.display.key("ctrl+q")
        return self.program.wait_exit(timeout)
