# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The companion magnifier with the real program and the real loupe.

The program runs under a user id of this test run's own (the program only looks at and signals
processes of its user), so that loupes of other runs on the same machine are neither seen nor
quit, and everything this test's program starts is told apart by that id.
"""

import os
import random
import shutil
import signal
import subprocess
import time
import unittest

import harness as H

UID = random.randint(61000, 64999)
LOUPE = "veilometer-loupe"
SETPRIV = shutil.which("setpriv") or "/usr/bin/setpriv"
# The loupe sits below the veil and the panel, clear of every click.
LOUPE_SETTINGS = "Zoom :@: 8\nSize :@: 240, 240\nPlace :@: 20, 700\n"


def program_binary():
    return os.environ.get("VEILOMETER_BIN", "")


def processes(name, uid=UID):
    """Live processes of uid whose executable's base name is name, by pid."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/status", encoding="utf-8", errors="replace") as f:
                status = f.read()
            if "\nState:\tZ" in status:
                continue
            if int(status.split("\nUid:\t", 1)[1].split("\t", 1)[0]) != uid:
                continue
            exe = os.readlink(f"/proc/{entry}/exe")
        except (OSError, IndexError, ValueError):
            continue
        if os.path.basename(exe.removesuffix(" (deleted)")) == name:
            found.append(int(entry))
    return sorted(found)


def command_line(pid):
    with open(f"/proc/{pid}/cmdline", "rb") as f:
        return [a.decode() for a in f.read().split(b"\0")[:-1]]


def as_user(command):
    return [SETPRIV, f"--reuid={UID}", f"--regid={UID}", "--clear-groups", *command]


def chown_tree(root):
    os.chown(root, UID, UID)
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            os.chown(os.path.join(folder, name), UID, UID, follow_symlinks=False)


class UserSession(H.Session):
    """A session whose program runs as UID, in a home that belongs to UID."""

    def start(self):
        loupe_settings = os.path.join(self.config_home, "Veilometer Loupe.txt")
        if not os.path.exists(loupe_settings):
            with open(loupe_settings, "w", encoding="utf-8") as f:
                f.write(LOUPE_SETTINGS)
        chown_tree(self.root)
        first_start = not os.path.exists(self.prefs_path())
        self.program = H.Program(self.display, binary=SETPRIV, args=as_user([program_binary()])[1:],
                                 env=self.program_env(), log_path=os.path.join(self.root, "veilometer.log"))
        self.panel = self.program.wait_window("panel", timeout=H.WAIT_TIMEOUT * 2)
        self.veil = self.program.wait_window("veil", timeout=H.WAIT_TIMEOUT * 2)
        if first_start:
            self.dismiss_first_start_note(timeout=H.WAIT_TIMEOUT)
        self.settle()
        return self.program

    def start_as_user(self, command):
        """Starts another program as UID in this session's environment."""
        chown_tree(self.root)
        env = self.display.env({"QT_QPA_PLATFORM": "xcb", **self.program_env()})
        return H.start_process(as_user(command), env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)


class MagnifierTest(H.ScreenTestCase):
    @classmethod
    def setUpClass(cls):
        if os.geteuid() != 0 or not os.access(SETPRIV, os.X_OK):
            raise unittest.SkipTest("needs root and setpriv to run the program as a user of its own")
        if not os.access(H.loupe_binary(), os.X_OK):
            raise unittest.SkipTest(f"no {LOUPE} beside the program")
        super().setUpClass()

    def tearDown(self):
        # Whatever this test's user still runs was started by this test.
        for name in (LOUPE, "zoom-probe", "bash"):
            for pid in processes(name):
                os.kill(pid, signal.SIGKILL)

    def session(self, **kwargs):
        kwargs.setdefault("display", self.display)
        return UserSession(**kwargs)

    def wait_panel_active(self, s):
        H.wait_for(lambda: self.display.active_window() == s.panel, message="the panel to be active again")

    @staticmethod
    def desktop_entry(s, name, exec_line):
        path = os.path.join(s.home, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName=Zoom\nExec={exec_line}\n")
        return path

    def test_checking_starts_the_loupe_space_leaves_it_unchecking_ends_it(self):
        with self.session(prefs=H.WINDOWED_PREFS) as s:
            self.assertEqual(processes(LOUPE), [])
            s.click_control("CheckBoxLoupe")
            pids = H.wait_for(lambda: processes(LOUPE), message="the loupe to start")
            self.assertEqual(len(pids), 1)
            self.assertEqual(os.path.realpath(f"/proc/{pids[0]}/exe"), os.path.realpath(H.loupe_binary()))
            self.wait_panel_active(s)

            # The space bar, as for moving a shape, never reaches the check box.
            s.focus(s.panel)
            s.display.key_down("space")
            s.display.key_up("space")
            s.display.key("space")
            time.sleep(0.5 * H.SLOW)
            self.assertEqual(processes(LOUPE), pids)

            s.click_control("CheckBoxLoupe")
            H.wait_for(lambda: not processes(LOUPE), message="the loupe to end")
            self.assertEqual(s.quit(), 0)
            self.assertEqual(s.read_prefs()["Lancer Loupe"], "False")

    def test_saved_checked_starts_it_with_the_program_and_quit_ends_it(self):
        prefs = dict(H.WINDOWED_PREFS, **{"Lancer Loupe": "True"})
        for how in ("ctrl+q", "SIGTERM"):
            with self.subTest(quit=how), self.session(prefs=prefs) as s:
                # Launched during the opening, which waits for it before going on.
                pids = H.wait_for(lambda: processes(LOUPE), timeout=2, message="the loupe")
                self.assertEqual(len(pids), 1)
                if how == "SIGTERM":
                    # At once, while the opening may still wait for the loupe.
                    os.kill(s.program.pid, signal.SIGTERM)
                    self.assertEqual(s.program.wait_exit(), 0)
                else:
                    self.assertEqual(s.quit(), 0)
                H.wait_for(lambda: not processes(LOUPE), message="the loupe to end with the program")
                self.assertEqual(s.read_prefs()["Lancer Loupe"], "True")

    def test_a_loupe_running_before_is_checked_and_left_running(self):
        with self.session(prefs=H.WINDOWED_PREFS, start=False) as s:
            loupe = s.start_as_user([H.loupe_binary()])
            try:
                pids = H.wait_for(lambda: processes(LOUPE), message="the user's loupe")
                s.start()
                self.assertEqual(s.quit(), 0)
                # Checked at the start, so saved checked; the user's loupe is still there.
                self.assertEqual(s.read_prefs()["Lancer Loupe"], "True")
                time.sleep(0.5 * H.SLOW)
                self.assertEqual(processes(LOUPE), pids)
                self.assertIsNone(loupe.poll())
            finally:
                H.stop_process(loupe)

    def test_ctrl_o_chooses_a_desktop_entry_in_the_real_dialog(self):
        with self.session(prefs=H.WINDOWED_PREFS, start=False) as s:
            tools = os.path.join(s.home, "My Tools")
            os.makedirs(tools)
            probe = os.path.join(tools, "zoom-probe")
            shutil.copy(shutil.which("sleep"), probe)
            entry = os.path.join(s.home, "zoom.desktop")
            with open(entry, "w", encoding="utf-8") as f:
                f.write("[Desktop Entry]\nType=Application\nName=Zoom\n"
                        f'Exec="{probe}" 300 %U\n')
            s.start()

            s.focus(s.panel)
            s.display.key("ctrl+o")
            dialog = s.program.wait_window("dialog")
            s.focus(dialog)
            s.display.type_text(entry)
            s.display.key("Return")

            pids = H.wait_for(lambda: processes("zoom-probe"), message="the chosen program to start")
            self.assertEqual(len(pids), 1)
            # No shell: the path with its space is one argument, the field code is gone.
            self.assertEqual(command_line(pids[0]), [probe, "300"])
            self.assertEqual(processes(LOUPE), [])
            self.wait_panel_active(s)

            self.assertEqual(s.quit(), 0)
            H.wait_for(lambda: not processes("zoom-probe"), message="the chosen program to end")
            prefs = s.read_prefs()
            self.assertEqual(prefs["Lancer Loupe"], "True")
            self.assertTrue(prefs["Chemin Loupe"].endswith(":zoom.desktop"), prefs["Chemin Loupe"])

    def test_a_shell_magnifier_quits_only_the_shell_it_started(self):
        # The user's own bash, waiting on a pipe, is the same file as the magnifier's: it stays.
        with self.session(prefs=H.WINDOWED_PREFS, start=False) as s:
            fifo = os.path.join(s.home, "waiting")
            os.mkfifo(fifo)
            wait = f"exec 3<>{fifo}; read x <&3; :"
            entry = self.desktop_entry(s, "shell.desktop", f'bash -c "{wait}"')
            s.write_prefs(dict(H.WINDOWED_PREFS, **{"Lancer Loupe": "True", "Chemin Loupe": H.colon_path(entry)}))
            users = s.start_as_user([shutil.which("bash"), "-c", wait])
            try:
                own = H.wait_for(lambda: processes("bash"), message="the user's shell")
                self.assertEqual(len(own), 1)
                s.start()
                launched = [pid for pid in processes("bash") if pid not in own]
                self.assertEqual(len(launched), 1, "the magnifier's shell, started with the program")

                s.click_control("CheckBoxLoupe")
                H.wait_for(lambda: processes("bash") == own, message="the magnifier's shell to end")
                s.click_control("CheckBoxLoupe")
                again = H.wait_for(lambda: [pid for pid in processes("bash") if pid not in own],
                                   message="the magnifier's shell to start again")
                self.assertEqual(len(again), 1)

                self.assertEqual(s.quit(), 0)
                H.wait_for(lambda: processes("bash") == own, message="the magnifier's shell to end with the program")
                time.sleep(0.3 * H.SLOW)
                self.assertIsNone(users.poll())
                self.assertEqual(s.read_prefs()["Lancer Loupe"], "True")
            finally:
                H.stop_process(users)

    def test_a_magnifier_that_cannot_start_is_said_and_not_saved_as_running(self):
        with self.session(prefs=H.WINDOWED_PREFS, start=False) as s:
            entry = self.desktop_entry(s, "gone.desktop", "/no/such/folder/zoom --big")
            s.write_prefs(dict(H.WINDOWED_PREFS, **{"Lancer Loupe": "True", "Chemin Loupe": H.colon_path(entry)}))
            s.start()
            alert, texts = s.read_dialog()  # title, message, ...
            s.close_dialog(alert)
            self.assertIn("gone.desktop", texts[1])
            self.assertEqual(s.quit(), 0)
            prefs = s.read_prefs()
            self.assertEqual(prefs["Lancer Loupe"], "False")
            self.assertTrue(prefs["Chemin Loupe"].endswith(":gone.desktop"), prefs["Chemin Loupe"])

            # The next start tries nothing and says nothing.
            s.start()
            time.sleep(0.5 * H.SLOW)
            self.assertFalse(s.program.find("dialog"))
            self.assertEqual(s.quit(), 0)

    def test_a_loupe_reached_through_a_link(self):
        with self.session(prefs=H.WINDOWED_PREFS, start=False) as s:
            link = os.path.join(s.home, "my loupe")
            os.symlink(H.loupe_binary(), link)
            s.write_prefs(dict(H.WINDOWED_PREFS, **{"Lancer Loupe": "True", "Chemin Loupe": H.colon_path(s.home) + ":my loupe"}))
            s.start()
            pids = H.wait_for(lambda: processes(LOUPE), message="the loupe")
            self.assertEqual(len(pids), 1)
            s.click_control("CheckBoxLoupe")
            H.wait_for(lambda: not processes(LOUPE), message="the loupe to end")
            s.click_control("CheckBoxLoupe")
            pids = H.wait_for(lambda: processes(LOUPE), message="the loupe again")
            time.sleep(0.3 * H.SLOW)
            self.assertEqual(processes(LOUPE), pids, "one copy only")
            self.assertEqual(s.quit(), 0)
            H.wait_for(lambda: not processes(LOUPE), message="the loupe to end with the program")

            # Started by the user through the link: found at the start, not started twice, left running.
            users = s.start_as_user([link])
            try:
                pids = H.wait_for(lambda: processes(LOUPE), message="the user's loupe")
                s.write_prefs(dict(H.WINDOWED_PREFS, **{"Chemin Loupe": H.colon_path(s.home) + ":my loupe"}))
                s.start()
                self.assertEqual(s.quit(), 0)
                self.assertEqual(s.read_prefs()["Lancer Loupe"], "True")
                time.sleep(0.3 * H.SLOW)
                self.assertEqual(processes(LOUPE), pids)
                self.assertIsNone(users.poll())
            finally:
                H.stop_process(users)


if __name__ == "__main__":
    unittest.main()
