# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""veilometer-loupe reading the screen through the desktop portal's screen cast: a headless sway
with the portal, its wlroots backend (set to cast HEADLESS-1 without asking) and PipeWire with its
session manager on a session bus of their own. The loupe is made to take the portal even though
sway offers screen-copy, and must show the background's pixels; the consent's token is kept."""

import os
import unittest

import harness as H
import wayland_session as W

PLACE = (600, 400)
PORTAL = "/usr/libexec/xdg-desktop-portal"
PORTAL_WLR = "/usr/libexec/xdg-desktop-portal-wlr"
TOKEN_NAME = "Veilometer Loupe screen cast.txt"


class PortalLoupeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        H.require_tools("sway", "swaybg", "grim", "xdotool", "dbus-daemon", "pipewire", "wireplumber")
        for program in (PORTAL, PORTAL_WLR):
            if not os.access(program, os.X_OK):
                raise unittest.SkipTest(f"{program} is not installed")
        if not os.access(H.loupe_binary(), os.X_OK):
            raise unittest.SkipTest("veilometer-loupe is not built")
        picture_dir = H.make_temp_dir("veilometer-portal-picture-")
        os.chmod(picture_dir, 0o755)
        picture = os.path.join(picture_dir, "background.png")
        W.write_pattern(picture)
        cls.sway = W.Sway(picture, PLACE)
        try:
            cls.start_portal(cls.sway)
            H.wait_for(lambda: cls.sway.screenshot().pixel(5, 7) == W.pattern(5, 7), message="the background picture")
        except BaseException:
            cls.sway.stop()
            raise

    @staticmethod
    def start_portal(sway):
        runtime = sway.runtime
        bus = sway.start(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                          f"--address=unix:path={runtime}/bus"], "dbus.log", client=False)
        sway.extra_env.update({"DBUS_SESSION_BUS_ADDRESS": f"unix:path={runtime}/bus",
                               "XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "sway"})
        H.wait_for(lambda: bus.poll() is None and os.path.exists(os.path.join(runtime, "bus")),
                   message="the session bus")
        pipewire = sway.start(["pipewire"], "pipewire.log", client=False)
        H.wait_for(lambda: pipewire.poll() is None and os.path.exists(os.path.join(runtime, "pipewire-0")),
                   message="PipeWire's socket")
        # The portal's streams are linked by the session manager, not by the reader.
        sway.start(["wireplumber"], "wireplumber.log", client=False)
        config = os.path.join(sway.root, "portal-wlr.conf")
        with open(config, "w", encoding="utf-8") as f:
            f.write("[screencast]\noutput_name=HEADLESS-1\nchooser_type=none\nmax_fps=30\n")
        sway.own(config)
        # Started before the portal, so that the bus does not start one without this configuration.
        wlr = sway.start([PORTAL_WLR, "-c", config, "-l", "INFO"], "portal-wlr.log")
        H.wait_for(lambda: owned(sway, "org.freedesktop.impl.portal.desktop.wlr", wlr), timeout=15 * H.SLOW,
                   message="the portal's wlroots backend")
        portal = sway.start([PORTAL, "-v"], "portal.log")
        H.wait_for(lambda: owned(sway, "org.freedesktop.portal.Desktop", portal), timeout=15 * H.SLOW,
                   message="the desktop portal")

    @classmethod
    def tearDownClass(cls):
        if getattr(cls, "sway", None):
            cls.sway.stop()

    def start_loupe(self):
        proc, wid, rect = self.sway.start_loupe(PLACE, {"VEILOMETER_LOUPE_CAPTURE": "portal"})
        self.addCleanup(H.stop_process, proc)
        return proc, rect

    def backend_log(self):
        return self.sway.log("portal-wlr.log")

    def test_asks_for_one_monitor_without_the_pointer_and_shows_its_notice_meanwhile(self):
        proc, rect = self.start_loupe()
        # The options reach the backend as the portal passes them on.
        H.wait_for(lambda: "start method invoked" in self.backend_log(), timeout=15 * H.SLOW,
                   message="the portal's Start")
        log = self.backend_log()
        for line in ("option types:1", "option multiple: 0", "option cursor_mode:1", "option persist_mode:2"):
            self.assertIn(line, log)

        # Whatever the portal then does, the loupe says so until pixels come, and stays.
        def notice():
            shot = self.sway.screenshot()
            if W.find_cells(shot, rect, self.sway.pointer()):
                return shot
            view = (rect.x, rect.y, rect.width, rect.height - W.STATUS_HEIGHT)
            return shot if shot.count(W.OUTSIDE, view) > rect.width * rect.height // 2 else None
        shot = H.wait_for(notice, message="the loupe's notice or its cells")
        if not W.find_cells(shot, rect, self.sway.pointer()):
            W.check_notice(self, shot, rect)
        self.assertIsNone(proc.poll())

    def test_shows_the_background_through_the_portal_and_keeps_the_consent(self):
        token = os.path.join(self.sway.home, ".config", TOKEN_NAME)
        proc, rect = self.start_loupe()
        pointer = self.sway.pointer()

        def shown():
            if proc.poll() is not None:
                raise H.HarnessError(f"the loupe ended: {self.sway.log('loupe.log')}")
            # xdg-desktop-portal-wlr 0.7 casts only when the compositor can hand out DMA-BUFs:
            # without a GPU (no /dev/dri) sway renders with pixman and the backend refuses Start.
            if "unable to receive a valid format" in self.backend_log():
                raise unittest.SkipTest("the portal's wlroots backend cannot cast without a GPU render node")
            shot = self.sway.screenshot()
            middle = W.find_cells(shot, rect, pointer)
            return (shot, middle) if middle else None
        shot, middle = H.wait_for(shown, timeout=20 * H.SLOW, message="the pointer's pixel in the loupe")
        W.check_cells(self, shot, rect, pointer, middle)
        # The consent is kept for the next start.
        H.wait_for(lambda: os.path.isfile(token) and os.path.getsize(token) > 1, message="the restore token's file")
        self.assertIsNone(proc.poll())


def owned(sway, name, proc):
    if proc.poll() is not None:
        raise H.HarnessError(f"{name} ended with {proc.returncode}")
    out = sway.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                    "org.freedesktop.DBus.NameHasOwner", f"string:{name}"], check=False)
    return out is not None and b"boolean true" in out


if __name__ == "__main__":
    unittest.main(verbosity=2)
