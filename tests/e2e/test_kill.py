# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The settings file when the program is killed at any moment of its closing.

The program starts from a settings file whose slider value (250) it pins to 100, so that its
closing writes a file that differs from the one it read. Each round asks it to end (SIGTERM),
waits a random 0..N ms (log-uniform) and kills it (SIGKILL). Whatever the moment, the file on disk must be the
old one or the new one byte for byte, and what a killed write leaves beside it must not survive
the next start. One screen serves every round.

VEILOMETER_KILLS sets the number of rounds (200 by default); VEILOMETER_KILL_MAX_MS sets N
(by default three times what a normal closing takes here to replace the file).
"""

import math
import os
import random
import signal
import statistics
import sys
import time
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402

KILLS = int(os.environ.get("VEILOMETER_KILLS", "200") or 200)
OLD_PREFS = dict(H.WINDOWED_PREFS, **{"Slider Transp": "250"})
# What a save killed between naming its temporary file and the rename leaves: "<name>.XXXXXX".
PLANTED_LEFTOVER = H.PREFS_NAME + ".Kill01"


def leftovers(folder):
    return sorted(n for n in os.listdir(folder) if n.startswith(H.PREFS_NAME + "."))


def read_bytes(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


class KillWhileClosingTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        H.require_tools("Xvfb", "xdotool", "xprop")
        # No window manager: nothing here needs one, and every round starts faster.
        cls.display = H.Display(1280, 1024, wm=False)
        cls.addClassCleanup(cls.display.stop)

    def setUp(self):
        self.root = H.make_temp_dir("veilometer-kill-")
        self.addCleanup(H.remove_temp_dir, self.root)
        self.home = os.path.join(self.root, "home")
        self.config = os.path.join(self.home, ".config")
        runtime = os.path.join(self.root, "run")
        os.makedirs(self.config)
        os.makedirs(runtime, mode=0o700)
        self.env = {"HOME": self.home, "XDG_CONFIG_HOME": self.config, "XDG_RUNTIME_DIR": runtime}
        self.path = H.prefs_path(self.config)
        self.log = os.path.join(self.root, "veilometer.log")

    def start(self):
        """Starts the program on the old settings and waits until it has read them."""
        program = H.Program(self.display, env=self.env, log_path=self.log)
        self.addCleanup(program.stop)
        program.wait_window("panel", timeout=H.WAIT_TIMEOUT * 2)
        return program

    def write_old(self):
        H.write_prefs(OLD_PREFS, self.config)
        return read_bytes(self.path)

    def closing_time(self):
        """A whole start and SIGTERM: the file it writes and the seconds from the signal until
        the file was replaced."""
        self.write_old()
        before = os.stat(self.path).st_ino
        program = self.start()
        began = time.monotonic()
        program.proc.send_signal(signal.SIGTERM)
        replaced = None
        while replaced is None and program.proc.poll() is None:
            try:
                if os.stat(self.path).st_ino != before:
                    replaced = time.monotonic() - began
            except FileNotFoundError:
                pass
            time.sleep(0.0002)  # leaves the processor to the program on a small machine
        self.assertEqual(program.wait_exit(), 0, program.log())
        if replaced is None:
            replaced = time.monotonic() - began
        return read_bytes(self.path), replaced

    def test_file_is_old_or_new_whenever_the_kill_comes(self):
        old = self.write_old()
        closings = [self.closing_time() for _ in range(3)]
        new = closings[0][0]
        self.assertNotEqual(new, old, "the closing must change the file for this test to mean anything")
        self.assertEqual({c[0] for c in closings}, {new}, "normal closings wrote different files")
        self.assertIn(b"Slider Transp :@: 100\n", new)
        replace_ms = 1000 * statistics.median(c[1] for c in closings)
        max_ms = float(os.environ.get("VEILOMETER_KILL_MAX_MS") or max(3.0, 3 * replace_ms))

        counts = {"old": 0, "new": 0, "ended before the kill": 0}
        damaged = []
        leftovers_seen = 0
        rng = random.Random(os.environ.get("VEILOMETER_KILL_SEED", "veilometer"))
        for round_no in range(KILLS):
            self.write_old()
            left_before = leftovers(self.config)
            if round_no == 0:
                # One planted leftover, so that the start's handling of them is always seen.
                with open(os.path.join(self.config, PLANTED_LEFTOVER), "wb") as f:
                    f.write(new[: len(new) // 2])
                left_before = leftovers(self.config)
            program = self.start()
            self.assertEqual(leftovers(self.config), [],
                             f"round {round_no}: the start kept {left_before}")
            # Spread evenly on a log scale: the first milliseconds after the signal, where the
            # closing starts, get as many kills as the tens that follow.
            delay = math.exp(rng.uniform(math.log(0.05), math.log(max_ms))) / 1000
            program.proc.send_signal(signal.SIGTERM)
            time.sleep(delay)
            ended_alone = program.proc.poll() is not None
            if not ended_alone:
                program.proc.send_signal(signal.SIGKILL)
            status = program.wait_exit()
            after = read_bytes(self.path)
            if after == old:
                counts["old"] += 1
            elif after == new:
                counts["ended before the kill" if ended_alone else "new"] += 1
            else:
                damaged.append((round_no, delay, status, after))
            if ended_alone:
                self.assertEqual(status, 0, program.log())
            leftovers_seen += len(leftovers(self.config))

        if leftovers(self.config):
            self.write_old()
            final = self.start()
            self.assertEqual(leftovers(self.config), [], "the start after the last kill kept its leftovers")
            final.stop()

        summary = (f"{KILLS} kills (random delay 0..{max_ms:.0f} ms after SIGTERM, log-uniform): {counts['old']} old, "
                   f"{counts['new']} new, {counts['ended before the kill']} new and ended before the kill, "
                   f"{len(damaged)} damaged; {leftovers_seen} temporary files left by a kill, "
                   f"all removed by the next start")
        sys.stderr.write(summary + "\n")
        self.assertEqual(damaged, [], summary)
        self.assertGreater(counts["old"], 0, "no kill came before the write: " + summary)
        self.assertGreater(counts["new"] + counts["ended before the kill"], 0,
                           "no kill came after the write: " + summary)


if __name__ == "__main__":
    unittest.main()
