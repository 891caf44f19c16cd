# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program in a Plasma Wayland session (kwin_wayland with its XWayland): a drag measures to
the pixel, the veil is seen through (read back through the loupe, which KWin's screenshot service
serves), and the panel stays shown and above while another program is active. KWin is asked about
its windows through a script of its own, over its session bus."""

import os
import sys
import time
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402
import wayland_session as W  # noqa: E402

REPORT = ('var cs = workspace.clientList(); for (var i = 0; i < cs.length; ++i) { var c = cs[i]; '
          'print("WINDOW|" + c.caption + "|" + c.utility + "|" + c.hidden + "|" + c.minimized + "|" + c.keepAbove '
          '+ "|" + c.active + "|" + c.pid); }')


class KWinVeilTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        H.require_tools("kwin_wayland", "dbus-daemon", "dbus-send", "swaybg", "xdotool", "xwininfo", "xprop", "xclip",
                        "import")
        cls.binary = os.environ.get("VEILOMETER_BIN", "")
        if not os.access(cls.binary, os.X_OK) or not os.access(H.loupe_binary(), os.X_OK):
            raise unittest.SkipTest("veilometer or veilometer-loupe is not built")
        folder = H.make_temp_dir("veilometer-kwin-files-")
        cls.addClassCleanup(H.remove_temp_dir, folder)
        os.chmod(folder, 0o755)
        cls.picture = os.path.join(folder, "background.png")
        W.write_pattern(cls.picture)
        cls.entry = W.loupe_desktop_entry(folder)

    def session(self, prefs=None, entry=None):
        """KWin over the picture, the loupe's settings and the program; the session, the program."""
        kwin = W.KWin(self.picture, entry)
        self.addCleanup(kwin.stop)
        kwin.extra_env["QT_LOGGING_RULES"] = "kwin_scripting=true"
        kwin.write_loupe_settings((600, 420))
        program = kwin.start_veilometer((100, 100, 400, 300), prefs=prefs)
        self.addCleanup(H.stop_process, program.proc)
        return kwin, program

    def windows(self, kwin):
        """KWin's own view of its windows: caption -> (utility, hidden, minimized, keepAbove, active, pid)."""
        script = os.path.join(kwin.root, f"report-{time.monotonic_ns()}.js")
        with open(script, "w", encoding="utf-8") as f:
            f.write(REPORT)
        kwin.own(kwin.root)
        reply = kwin.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/Scripting",
                          "org.kde.kwin.Scripting.loadScript", "string:" + script,
                          "string:" + os.path.basename(script)]).decode()
        number = reply.split()[-1]
        before = kwin.log("compositor.log").count("WINDOW|")
        kwin.run(["dbus-send", "--session", "--print-reply", "--dest=org.kde.KWin", "/" + number,
                  "org.kde.kwin.Script.run"])

        def report():
            lines = [line.split("WINDOW|", 1)[1] for line in kwin.log("compositor.log").splitlines()
                     if "WINDOW|" in line]
            return lines[before:] if len(lines) > before else None
        found = {}
        for line in H.wait_for(report, message="KWin's report"):
            caption, *flags, pid = line.split("|")
            found.setdefault(caption, []).append(tuple(v == "true" for v in flags) + (pid,))
        return found

    def test_panel_stays_shown_and_above_while_another_program_is_active(self):
        kwin, program = self.session()

        # The veil: a window with an alpha channel, which every compositor shows translucent.
        self.assertIn("Depth: 32", kwin.run(["xwininfo", "-id", program.veil]).decode())

        # Another program takes the activation: the loupe.
        loupe, loupe_window, _ = kwin.start_loupe((600, 400))
        self.addCleanup(H.stop_process, loupe)
        kwin.run(["xdotool", "windowactivate", loupe_window], check=False)

        def loupe_active():
            found = self.windows(kwin)
            return found if any(flags[4] for flags in found.get("Loupe", [])) else None
        found = H.wait_for(loupe_active, message="the loupe active")
        time.sleep(0.5 * H.SLOW)  # KWin hides the tool windows of inactive programs on a short timer
        found = self.windows(kwin)
        (utility, hidden, minimized, keep_above, active, pid), = found["Veilometer"]
        self.assertEqual(pid, str(program.proc.pid))
        self.assertFalse(utility, "KWin hides the utility windows of an inactive program")
        self.assertFalse(hidden or minimized, "the panel was hidden")
        self.assertTrue(keep_above)
        self.assertFalse(active)

    def test_drag_copies_the_exact_size(self):
        kwin, program = self.session()
        W.check_measures(self, kwin, program)

    def test_veil_shows_the_picture_through_it(self):
        kwin, program = self.session({"Lancer Loupe": "True", "Slider Transp": "60"}, self.entry)
        loupe = kwin.program_loupe()
        # Nothing drawn yet: no outline nor label near the pointer, which the loupe would show.
        W.check_veil_in_loupe(self, kwin, loupe, program.veil_point(300, 60), W.pattern)


if __name__ == "__main__":
    unittest.main(verbosity=2)
