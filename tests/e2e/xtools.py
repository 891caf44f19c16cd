# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The X tools (xdotool, xprop, xwininfo, xclip, import) run against one X display: the harness's
Xvfb or a Wayland compositor's XWayland. Standard library only; each tool runs without a shell,
with an argument list, under one timeout policy: TOOL_TIMEOUT for one run, WAIT_TIMEOUT for a
state to come, both scaled by VEILOMETER_E2E_SLOW on a slow machine."""

import os
import re
import subprocess
import time
from dataclasses import dataclass

SLOW = float(os.environ.get("VEILOMETER_E2E_SLOW", "1") or 1)
TOOL_TIMEOUT = 10.0 * SLOW
WAIT_TIMEOUT = 8.0 * SLOW


class HarnessError(AssertionError):
    """A step of the harness did not happen in time or a tool failed."""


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

    def contains(self, point, margin=(0, 0, 0, 0)):
        """Whether point lies on the rectangle grown by margin (left, top, right, bottom)."""
        left, top, right, bottom = margin
        return (self.x - left <= point[0] < self.x + self.width + right
                and self.y - top <= point[1] < self.y + self.height + bottom)


def _ids(text):
    """The window ids listed after the "#" of an xprop answer."""
    return [int(w, 16) for w in re.findall(r"0x[0-9a-fA-F]+", text.partition("#")[2])]


class XTools:
    """Window ids may be given as numbers or as their text. A subclass says where the tools run:
    x_env(), the environment with DISPLAY, and x_prefix, the command that runs them as the
    display's user (empty for the caller's own)."""

    x_prefix = ()

    def x_env(self):
        raise NotImplementedError

    def x_run(self, args, check=True, input=None, timeout=TOOL_TIMEOUT, binary=False):
        """Runs one X client to completion and returns its standard output (text unless binary)."""
        try:
            done = subprocess.run([*self.x_prefix, *args], env=self.x_env(), input=input, capture_output=True,
                                  timeout=timeout)
        except subprocess.TimeoutExpired as error:
            raise HarnessError(f"{args[0]} took more than {timeout:.0f} s: {args}") from error
        if check and done.returncode != 0:
            raise HarnessError(f"{args} failed with {done.returncode}: {done.stderr.decode(errors='replace')}")
        return done.stdout if binary else done.stdout.decode(errors="replace")

    def xdotool(self, *args, check=True, timeout=TOOL_TIMEOUT):
        return self.x_run(["xdotool", *map(str, args)], check=check, timeout=timeout)

    # -- properties
    def props(self, wid, *names):
        """Several properties in one round: name -> raw value text, or None when absent."""
        out = self.x_run(["xprop", "-id", str(wid), *names], check=False)
        result = dict.fromkeys(names)
        for line in out.splitlines():
            m = re.match(r"^([A-Za-z_0-9]+)(?:\([A-Za-z_0-9]+\))?\s*(?:=|:)\s?(.*)$", line)
            if m and m.group(1) in result and "not found" not in line and "no such atom" not in line:
                result[m.group(1)] = m.group(2).strip()
        return result

    def xprop(self, wid, prop):
        """The raw value text of one property, or None when the window does not have it."""
        return self.props(wid, prop)[prop]

    def atoms(self, wid, prop):
        value = self.xprop(wid, prop)
        return set() if not value else {a.strip() for a in value.split(",")}

    def cardinal(self, wid, prop):
        value = self.xprop(wid, prop)
        return int(value.split(",")[0]) if value else None

    @staticmethod
    def unquote(value):
        if value is None:
            return None
        m = re.match(r'^"(.*)"$', value, re.S)
        return m.group(1) if m else value

    def text_property(self, wid, prop):
        return self.unquote(self.xprop(wid, prop))

    # -- windows
    def geometry(self, wid):
        """The window's client area in screen coordinates, frame left out."""
        out = self.x_run(["xwininfo", "-id", str(wid)])

        def field(label):
            m = re.search(r"^\s*" + re.escape(label) + r":\s+(-?\d+)", out, re.M)
            if not m:
                raise HarnessError(f"xwininfo gave no {label} for {wid}")
            return int(m.group(1))
        return Rect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
                    field("Height"))

    def is_viewable(self, wid):
        return "IsViewable" in self.x_run(["xwininfo", "-id", str(wid)], check=False)

    def client_list(self):
        """The window manager's mapped client windows."""
        return _ids(self.x_run(["xprop", "-root", "_NET_CLIENT_LIST"], check=False))

    def stacking(self):
        """The window manager's windows from bottom to top."""
        return _ids(self.x_run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], check=False))

    def active_window(self):
        """The window that the window manager calls active, or None."""
        out = self.x_run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], check=False)
        m = re.search(r"window id # (0x[0-9a-fA-F]+)", out)
        return (int(m.group(1), 16) or None) if m else None

    def focused_window(self):
        out = self.xdotool("getwindowfocus", "-f", check=False).split()
        return int(out[0]) if out else None

    def window_ppm(self, wid="root"):
        """What the window shows (the whole screen for "root") as a binary PPM."""
        return self.x_run(["import", "-window", str(wid), "-depth", "8", "ppm:-"], binary=True,
                          timeout=TOOL_TIMEOUT * 2)

    # -- pointer and clipboard
    def pointer(self):
        """Where the X server has the pointer."""
        out = self.xdotool("getmouselocation", "--shell")
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return (int(values["X"]), int(values["Y"]))

    def clipboard(self, selection="clipboard"):
        """The clipboard text as UTF-8, or None when nobody offers text."""
        try:
            done = subprocess.run([*self.x_prefix, "xclip", "-selection", selection, "-o"], env=self.x_env(),
                                  capture_output=True, timeout=TOOL_TIMEOUT)
        except subprocess.TimeoutExpired as error:
            raise HarnessError("xclip -o did not answer") from error
        return done.stdout.decode("utf-8") if done.returncode == 0 else None

    def set_clipboard(self, text, selection="clipboard"):
        """Takes the clipboard over with text (xclip serves it until someone else takes it)."""
        proc = subprocess.Popen([*self.x_prefix, "xclip", "-selection", selection, "-i"], env=self.x_env(),
                                stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        proc.communicate(text.encode("utf-8"), timeout=TOOL_TIMEOUT)
        wait_for(lambda: self.clipboard(selection) == text, message=f"clipboard to hold {text!r}")

    def copied_by(self, action, message="a copy", timeout=WAIT_TIMEOUT):
        """The text that action() puts on the clipboard: a marker goes there first, so that an
        earlier copy or an empty clipboard is not taken for it."""
        sentinel = f"<nothing copied {time.monotonic_ns()}>"
        self.set_clipboard(sentinel)
        action()

        def copied():
            text = self.clipboard()
            return text if text not in (None, sentinel) else None
        return wait_for(copied, timeout=timeout, message=message)
