# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Nothing the program finds at start can hang it, and a hung copy cannot swallow later starts: a
pipe as the settings file, a running copy that does not answer, the folder the copies meet in, a
pipe or a folder at the display choices' file or its lock."""

import os
import signal
import stat
import sys
import time
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402

NO_ANSWER = "veilometer: the running copy (process {pid}) does not answer\n"


def read_text(path):
    with open(path, "rb") as f:
        return f.read().decode(errors="replace")


def own_lines(output):
    """The program's lines, without Qt's own note that XDG_RUNTIME_DIR is not set."""
    return [line for line in output.splitlines() if not line.startswith("QStandardPaths: XDG_RUNTIME_DIR not set")]


class HangTest(H.ScreenTestCase):
    def second_start(self, s, env=None, name="second.log"):
        """Starts the program again in the session's environment; returns (status, seconds, output)."""
        log = os.path.join(s.root, name)
        started = time.monotonic()
        second = H.Program(s.display, env=dict(s.program_env(), **(env or {})), log_path=log)
        status = second.wait_exit(timeout=10 * H.SLOW)
        return status, time.monotonic() - started, read_text(log)

    def test_a_pipe_as_the_settings_file_starts_with_defaults_and_quits_with_status_0(self):
        with self.session(prefs=None, start=False) as s:
            os.mkfifo(s.prefs_path(), 0o600)
            s.program = H.Program(s.display, env=s.program_env(), log_path=os.path.join(s.root, "veilometer.log"))
            # The file that cannot be read is reported as such, then the windows come.
            box = s.program.wait_window("dialog", timeout=H.WAIT_TIMEOUT * 2)
            s.focus(box)
            s.display.key("Return")
            s.panel = s.program.wait_window("panel")
            s.veil = s.program.wait_window("veil")
            self.assertTrue(s.dismiss_first_start_note(timeout=H.WAIT_TIMEOUT), "no first-start note")
            self.assertTrue(s.display.is_viewable(s.panel))
            self.assertTrue(s.display.is_viewable(s.veil))
            self.assertEqual(s.veil_opacity(), H.expected_opacity(60))
            self.assertEqual(s.quit(), 0)
            # The pipe was replaced by the settings, not opened.
            self.assertTrue(stat.S_ISREG(os.lstat(s.prefs_path()).st_mode))
            self.assertEqual(s.read_prefs()["Slider Transp"], "60")

    def test_a_second_start_hands_over_to_a_running_copy_and_ends_with_status_0(self):
        with self.session(prefs=H.WINDOWED_PREFS) as s:
            status, seconds, output = self.second_start(s)
            self.assertEqual(status, 0, output)
            self.assertEqual(output, "")
            self.assertLess(seconds, 2.0 * H.SLOW, f"the second start took {seconds:.2f} s")
            print(f"\nsecond start handed over in {seconds:.2f} s", file=sys.stderr)
            self.assertEqual(s.quit(), 0)

    def test_a_second_start_names_a_stopped_copy_and_ends_with_status_1(self):
        with self.session(prefs=H.WINDOWED_PREFS) as s:
            first = s.program.pid
            os.kill(first, signal.SIGSTOP)
            try:
                status, seconds, output = self.second_start(s)
            finally:
                os.kill(first, signal.SIGCONT)
            self.assertEqual(status, 1, output)
            self.assertEqual(output, NO_ANSWER.format(pid=first))
            self.assertGreaterEqual(seconds, 2.0)
            self.assertLess(seconds, 2.0 + 3.0 * H.SLOW, f"the second start took {seconds:.2f} s")
            print(f"\nsecond start beside a stopped copy ended after {seconds:.2f} s", file=sys.stderr)
            # Running again, the first copy is still the one: it answers the next start.
            status, _, output = self.second_start(s, name="third.log")
            self.assertEqual(status, 0, output)
            self.assertEqual(s.quit(), 0)

    def test_without_a_session_folder_the_copies_meet_in_a_private_folder_of_their_own(self):
        temp = H.make_temp_dir("veilometer-tmp-")
        env = {"XDG_RUNTIME_DIR": "", "TMPDIR": temp}
        with self.session(prefs=H.WINDOWED_PREFS, env=env) as s:
            own = os.path.join(temp, f"veilometer-{os.getuid()}")
            info = os.lstat(own)
            self.assertTrue(stat.S_ISDIR(info.st_mode))
            self.assertEqual(info.st_uid, os.getuid())
            self.assertEqual(stat.S_IMODE(info.st_mode), 0o700)
            status, _, output = self.second_start(s)
            self.assertEqual((status, own_lines(output)), (0, []))
            self.assertEqual(s.quit(), 0)
            self.assertEqual(own_lines(s.program.log()), [])
        H.remove_temp_dir(temp)

    def test_an_unsafe_meeting_folder_is_said_in_one_line_and_the_program_runs(self):
        temp = H.make_temp_dir("veilometer-tmp-")
        elsewhere = os.path.join(temp, "elsewhere")
        os.mkdir(elsewhere, 0o700)
        os.symlink(elsewhere, os.path.join(temp, f"veilometer-{os.getuid()}"))
        env = {"XDG_RUNTIME_DIR": "", "TMPDIR": temp}
        with self.session(prefs=H.WINDOWED_PREFS, env=env) as s:
            lines = own_lines(s.program.log())
            self.assertEqual(len(lines), 1, lines)
            self.assertTrue(lines[0].startswith("veilometer: running without the one-copy check ("), lines)
            self.assertIn("symbolic link", lines[0])
            self.assertEqual(os.listdir(elsewhere), [])
            self.assertEqual(s.quit(), 0)
        H.remove_temp_dir(temp)

    def test_odd_things_at_the_display_file_or_its_lock_neither_block_a_change_nor_the_quit(self):
        # Each hung the program at the first display change, or left the change unkept.
        for name, kind in (("display.conf.lock", "fifo"), ("display.conf.lock", "folder"),
                           ("display.conf", "fifo"), ("display.conf", "folder")):
            with self.subTest(name=name, kind=kind), self.session(prefs=H.WINDOWED_PREFS, start=False) as s:
                folder = os.path.dirname(s.display_conf_path())
                os.makedirs(folder, mode=0o700)
                odd = os.path.join(folder, name)
                os.mkfifo(odd, 0o600) if kind == "fifo" else os.mkdir(odd)
                s.start()
                started = time.monotonic()
                s.change_display_choice()
                if name == "display.conf" and kind == "folder":
                    # The file cannot be written: said once, in an alert the user closes.
                    box = s.program.wait_window("dialog", timeout=H.WAIT_TIMEOUT)
                    s.focus(box)
                    s.display.key("Return")
                    H.wait_for(lambda: not s.program.find("dialog"), message="the alert to close")
                    s.change_display_choice()
                    self.assertFalse(s.program.find("dialog"), "a second alert")
                self.assertEqual(s.quit(), 0)
                seconds = time.monotonic() - started
                self.assertLess(seconds, 5.0 * H.SLOW, f"the change and the quit took {seconds:.2f} s")
                print(f"\n{kind} at {name}: change and Ctrl+Q in {seconds:.2f} s", file=sys.stderr)
                mode = os.lstat(odd).st_mode
                self.assertTrue(stat.S_ISFIFO(mode) if kind == "fifo" and name != "display.conf"
                                else stat.S_ISDIR(mode) if kind == "folder" else stat.S_ISREG(mode))
                if not (name == "display.conf" and kind == "folder"):
                    tolerance = s.read_display_conf().get("spacing/tolerance")
                    self.assertIsNotNone(tolerance, "the change was not kept")
                    self.assertNotEqual(tolerance, "30")


if __name__ == "__main__":
    unittest.main()
