# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The settings file across runs: the first start, quitting, termination signals and a full round trip."""

import os
import signal
import sys
import unittest
import urllib.parse

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402

KEYS = ["Fenetre Win", "Disclos Triangle", "Slider Transp", "WinTransp PleinEcran", "Fenetre Transp",
        "Lancer Loupe", "Chemin Loupe", "Chemin Image Fond"]
FAQ_PATH = "/site/programmes/quillware/Veilometer_FAQ.html"
FOLD = H.UNFOLDED_HEIGHT - H.FOLDED_HEIGHT

# Stands in for the desktop's URL opener: records what it was asked to open.
FAKE_OPENER = """#!/usr/bin/env python3
import sys
with open({log!r}, "a") as f:
    f.write(" ".join(sys.argv[1:]) + "\\n")
"""


def file_keys(config_home):
    with open(H.prefs_path(config_home), encoding="utf-8", newline="") as f:
        text = f.read()
    return text, [line.partition(" :@: ")[0] for line in text.splitlines()]


def set_slider(s, percent):
    """From the settings' 60, by page clicks of 20 toward either end (the arrow keys belong to the
    measurement, not to the slider)."""
    x, y, w, h = H.CONTROLS["SliderTransp"]
    steps = (percent - 60) // 20
    assert percent % 20 == 0 and steps != 0, percent
    at = (w - 2, h // 2) if steps > 0 else (2, h // 2)
    for _ in range(abs(steps)):
        s.click_control("SliderTransp", at=at)
    want = H.expected_opacity(percent)
    H.wait_for(lambda: abs((s.veil_opacity() or 0) - want) <= H.OPACITY_STEP + 1,
               message=f"the veil at {percent}%")


def settled_geometry(s, wid, differs_from):
    """The window's geometry once it has left differs_from and stopped changing."""
    def moved_and_still():
        first = s.geometry(wid)
        if first == differs_from:
            return None
        s.settle()
        return first if s.geometry(wid) == first else None
    return H.wait_for(moved_and_still, message=f"window {wid} to move")


class FirstStartTest(H.ScreenTestCase):
    def session_with_opener(self):
        """A first start whose URL opener is a stand-in that records the URLs."""
        folder = H.make_temp_dir("veilometer-opener-")
        self.addCleanup(H.remove_temp_dir, folder)
        fake_bin = os.path.join(folder, "bin")
        os.makedirs(fake_bin)
        self.opened = os.path.join(folder, "opened.txt")
        opener = os.path.join(fake_bin, "xdg-open")
        with open(opener, "w") as f:
            f.write(FAKE_OPENER.format(log=self.opened))
        os.chmod(opener, 0o755)
        return self.session(prefs=None, dismiss_note=False,
                            env={"PATH": fake_bin + os.pathsep + os.environ.get("PATH", "")})

    def opened_urls(self):
        if not os.path.exists(self.opened):
            return []
        with open(self.opened) as f:
            return f.read().split()

    def test_note_on_first_start_only_and_ctrl_q_saves_after_it(self):
        with self.session_with_opener() as s:
            note = s.program.wait_window("dialog")
            self.assertIn("_NET_WM_STATE_MODAL", s.net_wm_state(note))
            s.focus(note)
            s.key("ctrl+q")  # the menus are off while the note is up
            s.key("Return")  # "Ok", the default button
            H.wait_for(lambda: not s.program.find("dialog"), message="the note to close")
            # The panel answers (a readout copies its text): Ctrl+Q neither quit nor saved.
            self.assertEqual(s.read_readout("StTextTaillRect"), f"{H.WAITING}, {H.WAITING}")
            self.assertTrue(s.program.running())
            self.assertIsNone(s.read_prefs(), "settings written before the quit")
            self.assertEqual(self.opened_urls(), [], "Ok opened a page")

            panel = s.geometry(s.panel)
            self.assertEqual(s.quit(), 0)
            text, keys = file_keys(s.config_home)
            self.assertEqual(keys, KEYS)
            self.assertTrue(text.endswith("\n") and "\r" not in text, repr(text[-20:]))
            prefs = s.read_prefs()
            self.assertEqual(prefs["Fenetre Win"], f"{panel.x},{panel.y}")
            self.assertEqual(prefs["Disclos Triangle"], "True")
            self.assertEqual(prefs["Slider Transp"], "60")
            self.assertEqual(prefs["WinTransp PleinEcran"], "True")
            self.assertEqual(prefs["Fenetre Transp"], "20,50,300,200")
            self.assertEqual(prefs["Lancer Loupe"], "False")

            s.start()  # the file exists now: no note
            self.assertEqual(s.read_readout("StTextTaillRect"), f"{H.WAITING}, {H.WAITING}")
            self.assertEqual(s.program.find("dialog"), [], "the note showed on the second start")

    def test_faq_button_opens_the_faq_page(self):
        with self.session_with_opener() as s:
            note = s.program.wait_window("dialog")
            s.focus(note)
            s.key("Escape")  # the note's second button, "FAQ", is its cancel button
            H.wait_for(lambda: not s.program.find("dialog"), message="the note to close")
            urls = H.wait_for(self.opened_urls, message="the FAQ page to be opened")
            self.assertEqual(len(urls), 1, urls)
            url = urllib.parse.urlsplit(urls[0])
            self.assertIn(url.scheme, ("http", "https"), urls[0])
            self.assertEqual(url.path, FAQ_PATH)
            self.assertTrue(s.program.running())


class TerminationSignalTest(H.ScreenTestCase):
    def test_signal_saves_the_settings_and_ends_with_status_0(self):
        for signum, percent in ((signal.SIGTERM, 80), (signal.SIGINT, 40), (signal.SIGHUP, 20)):
            with self.subTest(signal.Signals(signum).name):
                with self.session(prefs=H.WINDOWED_PREFS) as s:
                    set_slider(s, percent)
                    s.program.proc.send_signal(signum)
                    self.assertEqual(s.program.wait_exit(), 0)
                    prefs = s.read_prefs()
                    self.assertEqual(prefs["Slider Transp"], str(percent))
                    self.assertEqual(prefs["Fenetre Transp"], "100,100,600,400")

    def test_sigterm_while_a_modal_window_is_up(self):
        def first_start_note(s):
            s.program.wait_window("dialog")

        def picture_chooser(s):
            s.click_control("BevButtImgFd")
            s.program.wait_window("dialog")

        for prefs, modal in ((None, first_start_note), (H.WINDOWED_PREFS, picture_chooser)):
            with self.subTest(modal.__name__):
                with self.session(prefs=prefs, dismiss_note=False) as s:
                    if prefs:
                        os.remove(s.prefs_path())
                    modal(s)
                    s.program.proc.send_signal(signal.SIGTERM)
                    self.assertEqual(s.program.wait_exit(), 0)
                    self.assertEqual(file_keys(s.config_home)[1], KEYS)


class StoredPlacementTest(H.ScreenTestCase):
    def assertPanelAt(self, s, place):
        try:
            H.wait_for(lambda: s.geometry(s.panel).as_tuple()[:2] == place, message=f"the panel at {place}")
        except H.HarnessError:
            self.fail(f"panel at {s.geometry(s.panel)}, want it at {place}")

    def assertVeilAt(self, s, bounds):
        try:
            H.wait_for(lambda: s.geometry(s.veil).as_tuple() == bounds, message=f"the veil at {bounds}")
        except H.HarnessError:
            self.fail(f"veil at {s.geometry(s.veil)}, want {bounds}")

    def test_stored_places_checked_against_the_screen(self):
        width = self.screen[0]
        fallback_panel, fallback_veil = (width - H.CONTENT_WIDTH - 20, 50), (20, 50, 300, 200)
        stored_panel, stored_veil = (900, 100), (100, 100, 600, 400)
        cases = [
            ("panel top 37 fails", {"Fenetre Win": "300,37"}, fallback_panel, stored_veil),
            ("panel top 38 passes", {"Fenetre Win": "300,38"}, (300, 38), stored_veil),
            ("panel on the right edge passes", {"Fenetre Win": f"{width - H.CONTENT_WIDTH},200"},
             (width - H.CONTENT_WIDTH, 200), stored_veil),
            ("panel past the right edge fails", {"Fenetre Win": f"{width - H.CONTENT_WIDTH + 1},200"},
             fallback_panel, stored_veil),
            ("keys in small letters", {"fenetre win": "300,200", "fenetre transp": "40,60,500,300"},
             (300, 200), (40, 60, 500, 300)),
            ("veil top 37 fails", {"Fenetre Transp": "100,37,600,400"}, stored_panel, fallback_veil),
            ("veil past the right edge fails", {"Fenetre Transp": f"{width - 599},100,600,400"},
             stored_panel, fallback_veil),
        ]
        for name, values, panel, veil in cases:
            with self.subTest(name):
                prefs = {k: v for k, v in H.WINDOWED_PREFS.items() if k.lower() not in [n.lower() for n in values]}
                prefs.update(values)
                with self.session(prefs=prefs) as s:
                    self.assertPanelAt(s, panel)
                    self.assertVeilAt(s, veil)

    def test_folded_panel_is_checked_at_its_folded_height(self):
        folded = dict(H.WINDOWED_PREFS, **{"Disclos Triangle": "False"})
        with self.session(prefs=folded) as s:
            height = s.geometry(s.panel).height
            self.assertEqual(s.quit(), 0)
            # Its bottom on the screen's bottom edge: only the unfolded panel would fail the check.
            low = (900, self.screen[1] - height)
            s.write_prefs(dict(folded, **{"Fenetre Win": "%d,%d" % low}))
            s.start()
            self.assertPanelAt(s, low)
            self.assertEqual(s.geometry(s.panel).height, height)


class RoundTripTest(H.ScreenTestCase):
    def test_panel_slider_and_veil_come_back_as_they_were_left(self):
        with self.session(prefs=H.WINDOWED_PREFS) as s:
            set_slider(s, 40)

            unfolded = s.geometry(s.panel)
            s.click_control("DisclosTriang")
            H.wait_for(lambda: s.geometry(s.panel).height == unfolded.height - FOLD, message="the panel to fold")

            panel_before, veil_before = s.geometry(s.panel), s.geometry(s.veil)
            s.xdotool("windowmove", s.panel, 420, 640, check=False)
            s.xdotool("windowmove", s.veil, 260, 180, check=False)
            panel = settled_geometry(s, s.panel, panel_before)
            veil = settled_geometry(s, s.veil, veil_before)
            self.assertEqual((veil.width, veil.height), (600, 400))

            s.click_control("BevButtFront", hold_after_press=["alt"])
            screen = (0, 0, s.width, s.height)
            H.wait_for(lambda: s.geometry(s.veil).as_tuple() == screen, message="a full-screen veil")
            self.assertEqual(s.quit(), 0)

            prefs = s.read_prefs()
            self.assertEqual(prefs["Fenetre Win"], f"{panel.x},{panel.y}")
            self.assertEqual(prefs["Disclos Triangle"], "False")
            self.assertEqual(prefs["Slider Transp"], "40")
            self.assertEqual(prefs["WinTransp PleinEcran"], "True")
            self.assertEqual(prefs["Fenetre Transp"], ",".join(map(str, veil.as_tuple())))

            s.start()
            try:
                H.wait_for(lambda: s.geometry(s.panel) == panel, message="the folded panel in place")
            except H.HarnessError:
                self.fail(f"panel at {s.geometry(s.panel)}, want {panel}")
            try:
                H.wait_for(lambda: s.geometry(s.veil).as_tuple() == screen, message="a full-screen veil")
            except H.HarnessError:
                self.fail(f"veil at {s.geometry(s.veil)}, want the whole screen")
            self.assertIn("_NET_WM_STATE_FULLSCREEN", s.net_wm_state(s.veil))
            self.assertLessEqual(abs(s.veil_opacity() - H.expected_opacity(40)), H.OPACITY_STEP + 1)

            s.click_control("BevButtFront", hold_after_press=["alt"])
            try:
                H.wait_for(lambda: s.geometry(s.veil) == veil, message="the windowed veil")
            except H.HarnessError:
                self.fail(f"veil at {s.geometry(s.veil)} out of full screen, want {veil}")


if __name__ == "__main__":
    unittest.main()
