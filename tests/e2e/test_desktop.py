# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The two windows on a real desktop (Xvfb + openbox): stacking, frame buttons, minimising, the
note about a missing compositing manager, clicks through an invisible veil, one running copy."""

import os
import subprocess
import sys
import time
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402

VEIL_BOUNDS = (100, 100, 600, 400)  # from WINDOWED_PREFS

# _MOTIF_WM_HINTS bits
FUNC_RESIZE, FUNC_MOVE, FUNC_MINIMIZE, FUNC_MAXIMIZE, FUNC_CLOSE = 2, 4, 8, 16, 32
DECOR_MINIMIZE, DECOR_MAXIMIZE = 32, 64


def motif_hints(s, wid):
    """(flags, functions, decorations) of a window's _MOTIF_WM_HINTS."""
    value = s.xprop(wid, "_MOTIF_WM_HINTS")
    fields = [int(v, 16) for v in value.split(",")]
    return fields[0], fields[1], fields[2]


def wm_state(s, wid):
    out = s.run(["xprop", "-id", str(wid), "WM_STATE"], check=False)
    return "Iconic" if "Iconic" in out else "Normal" if "Normal" in out else None


def start_recorder(display, geometry):
    """An xev window at geometry ("WxH+X+Y") whose output records the clicks it gets."""
    log_path = os.path.join(display.workdir, f"xev-{time.monotonic_ns()}.log")
    for attempt in (1, 2):
        log = open(log_path, "wb")
        # Read before the start: a window mapped quickly would otherwise count as already there.
        before = set(display.top_windows())
        proc = H.start_process(["xev", "-geometry", geometry, "-event", "button"], env=display.env(),
                               stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        log.close()

        def shown():
            if proc.poll() is not None:
                raise H.HarnessError(f"xev ended with {proc.returncode}: {open(log_path, errors='replace').read()}")
            return [w for w in display.top_windows() if w not in before and display.is_viewable(w)]
        try:
            # xev starts slowly on a loaded machine (the tests run two at a time).
            wid = H.wait_for(shown, timeout=15 * H.SLOW, message="the recording window")[0]
            break
        except H.HarnessError as error:
            # Seen once in many runs on a loaded machine: the window never reached the window
            # manager's list. Say what there was, then try a new one.
            own = display.run(["xdotool", "search", "--pid", str(proc.pid)], check=False)
            print(f"attempt {attempt}: {error}; xev's windows: {own!r}; managed: {display.top_windows()}",
                  file=sys.stderr)
            H.stop_process(proc)
            if attempt == 2:
                raise

    def clicks():
        with open(log_path, "rb") as f:
            return f.read().decode(errors="replace").count("ButtonPress")
    return proc, wid, clicks


class StackingTest(H.ScreenTestCase):
    tools = H.X_TOOLS + ("openbox", "xev")

    def assert_panel_above(self, s, step):
        def order():
            o = s.stacking()
            return o if s.veil in o and s.panel in o else None
        try:
            o = H.wait_for(order, timeout=3, message="both windows in the stacking order")
        except H.HarnessError:
            self.fail(f"after {step}: the windows are not both managed ({s.stacking()})")
        # Give the window manager the time to restack after the step, then look again.
        s.settle(0.3)
        o = order() or o
        self.assertGreater(o.index(s.panel), o.index(s.veil), f"after {step}: the panel went under the veil")
        self.assertTrue(s.is_viewable(s.panel), f"after {step}: the panel is not on screen")

    def test_panel_stays_above_the_veil_at_every_step(self):
        with self.session(prefs=None) as s:  # first start: a full-screen veil
            H.wait_for(lambda: "_NET_WM_STATE_FULLSCREEN" in s.net_wm_state(s.veil), message="a full-screen veil")
            self.assert_panel_above(s, "the first start")

            s.click_control("BevButtFront")
            H.wait_for(lambda: not s.is_viewable(s.veil), message="the veil to hide")
            s.click_control("BevButtFront")
            H.wait_for(lambda: s.is_viewable(s.veil), message="the veil to come back")
            self.assert_panel_above(s, "the front button twice")

            s.drag_in_veil((300, 300), (420, 380))
            self.assert_panel_above(s, "a drag in the veil")
            s.click(*s.veil_point(700, 600))
            H.wait_for(lambda: s.active_window() == s.veil, message="the veil to be active")
            self.assert_panel_above(s, "a click in the veil")

            s.click_control("BevButtFront", hold_after_press=["alt"])
            H.wait_for(lambda: "_NET_WM_STATE_FULLSCREEN" not in s.net_wm_state(s.veil), message="a windowed veil")
            self.assert_panel_above(s, "an Alt-click to window")
            s.click(*s.veil_point(20, 20))
            self.assert_panel_above(s, "a click in the windowed veil")

            s.click_control("BevButtFront", hold_after_press=["alt"])
            H.wait_for(lambda: "_NET_WM_STATE_FULLSCREEN" in s.net_wm_state(s.veil), message="a full-screen veil")
            s.click(*s.veil_point(700, 600))
            self.assert_panel_above(s, "an Alt-click back to full screen and a click in the veil")

    def test_frame_functions_left_out_are_refused_in_the_hints(self):
        with self.session(prefs=H.WINDOWED_PREFS) as s:
            flags, functions, decorations = motif_hints(s, s.veil)
            self.assertEqual(flags & 3, 3, "functions and decorations both given")
            self.assertEqual(functions & (FUNC_MINIMIZE | FUNC_MAXIMIZE | FUNC_CLOSE), 0)
            self.assertEqual(functions & (FUNC_RESIZE | FUNC_MOVE), FUNC_RESIZE | FUNC_MOVE)
            self.assertEqual(decorations & (DECOR_MINIMIZE | DECOR_MAXIMIZE), 0)

            flags, functions, decorations = motif_hints(s, s.panel)
            self.assertEqual(flags & 3, 3)
            self.assertEqual(functions & (FUNC_MINIMIZE | FUNC_MAXIMIZE | FUNC_RESIZE), 0)
            self.assertEqual(functions & (FUNC_CLOSE | FUNC_MOVE), FUNC_CLOSE | FUNC_MOVE)
            self.assertEqual(decorations & (DECOR_MINIMIZE | DECOR_MAXIMIZE), 0)

    def test_veil_close_box_hides_it_as_the_front_button_does(self):
        with self.session(prefs=H.WINDOWED_PREFS) as s:
            g = s.geometry(s.veil)
            left, right, top, bottom = s.frame_extents(s.veil)
            self.assertGreater(top, 0, "the windowed veil has no title bar")
            # openbox's default layout puts the close button last, at the right of the title bar.
            s.click(g.x + g.width + right - 1 - top // 2, g.y - top // 2)
            H.wait_for(lambda: not s.is_viewable(s.veil), timeout=3, message="the veil to hide")
            s.settle(0.5)
            self.assertFalse(s.is_viewable(s.veil), "the veil came back by itself")
            self.assertTrue(s.program.running())
            self.assertTrue(s.is_viewable(s.panel))

            s.click_control("BevButtFront")
            H.wait_for(lambda: s.is_viewable(s.veil), message="the veil to come back")
            self.assertEqual(s.geometry(s.veil).as_tuple(), VEIL_BOUNDS)
            self.assert_panel_above(s, "the front button after the close box")

    def test_minimise_attempts_leave_a_visible_panel(self):
        for full_screen in (False, True):
            with self.subTest(full_screen=full_screen):
                prefs = dict(H.WINDOWED_PREFS, **{"WinTransp PleinEcran": str(full_screen)})
                with self.session(prefs=prefs) as s:
                    for target, name in ((s.veil, "veil"), (s.panel, "panel")):
                        s.xdotool("windowminimize", target)
                        s.settle(0.5)
                        H.wait_for(lambda: wm_state(s, s.panel) == "Normal" and s.is_viewable(s.panel),
                                   timeout=3, message=f"the panel on screen after minimising the {name}")
                        H.wait_for(lambda: s.is_viewable(s.veil), timeout=3,
                                   message=f"the veil on screen after minimising the {name}")
                        self.assert_panel_above(s, f"minimising the {name}")

    def test_veil_listed_under_the_program_name_and_icon(self):
        with self.session(prefs=H.WINDOWED_PREFS) as s:
            p = s.props(s.veil, "WM_NAME", "_NET_WM_NAME", "WM_CLASS", "_NET_WM_ICON")
            self.assertEqual(H.Display.unquote(p["WM_NAME"]), "")
            self.assertEqual(H.Display.unquote(p["_NET_WM_NAME"]), "")
            self.assertEqual(p["WM_CLASS"], '"veilometer", "Veilometer"')
            self.assertTrue(p["_NET_WM_ICON"], "the veil has no icon")
            self.assertEqual(s.xprop(s.panel, "WM_CLASS"), '"veilometer", "Veilometer"')

    def test_alert_title_is_empty(self):
        with self.session(prefs=None, dismiss_note=False) as s:
            note = s.program.wait_window("dialog")
            p = s.props(note, "WM_NAME", "_NET_WM_NAME")
            self.assertEqual(H.Display.unquote(p["WM_NAME"]), "")
            self.assertIn(H.Display.unquote(p["_NET_WM_NAME"]), ("", None))
            self.assertTrue(s.dismiss_first_start_note())


class ClickThroughTest(H.ScreenTestCase):
    tools = H.X_TOOLS + ("openbox", "xev")

    def test_clicks_reach_the_window_under_the_veil_below_5_percent(self):
        for percent, through in ((4, True), (5, False)):
            with self.subTest(percent=percent):
                recorder, wid, clicks = start_recorder(self.display, "300x200+150+150")
                try:
                    prefs = dict(H.WINDOWED_PREFS, **{"Slider Transp": str(percent)})
                    with self.session(prefs=prefs) as s:
                        order = s.stacking()
                        self.assertGreater(order.index(s.veil), order.index(wid), "the veil is not over the window")
                        s.click(*s.veil_point(150, 150))
                        s.settle(0.5)
                        self.assertEqual(clicks(), 1 if through else 0)
                finally:
                    H.stop_process(recorder)


class CompositorNoteTest(H.ScreenTestCase):
    def test_note_shows_once_without_a_compositing_manager(self):
        with self.session(prefs=H.WINDOWED_PREFS, compositor_note=True, dismiss_note=False) as s:
            note = s.program.wait_window("dialog")
            self.assertEqual(H.Display.unquote(s.xprop(note, "WM_NAME")), "")
            self.assertTrue(os.path.exists(H.compositor_note_mark(s.state_home)))
            # A note, not a question: the program keeps working while it is up.
            s.click_control("DisclosTriang")
            H.wait_for(lambda: s.geometry(s.panel).height < H.UNFOLDED_HEIGHT, message="the panel to fold")
            self.assertTrue(s.dismiss_first_start_note())
            self.assertEqual(s.quit(), 0)

            s.start()
            self.assertFalse(s.dismiss_first_start_note(timeout=2), "the note came again at the next start")


class CompositorRunningTest(H.ScreenTestCase):
    tools = H.X_TOOLS + ("openbox", "xcompmgr")

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.compositor = H.start_process(["xcompmgr"], env=cls.display.env(), stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cls.addClassCleanup(H.stop_process, cls.compositor)
        time.sleep(1.0 * H.SLOW)  # it takes the compositing selection when it starts

    def test_no_note_while_a_compositing_manager_runs(self):
        self.assertIsNone(self.compositor.poll(), "xcompmgr did not start")
        with self.session(prefs=H.WINDOWED_PREFS, compositor_note=True, dismiss_note=False) as s:
            self.assertFalse(s.dismiss_first_start_note(timeout=2), "a note although a compositor runs")
            self.assertFalse(os.path.exists(H.compositor_note_mark(s.state_home)))


class SingleInstanceTest(H.ScreenTestCase):
    tools = H.X_TOOLS + ("openbox", "xev")

    def test_second_start_hands_over_to_the_first_and_ends_with_status_0(self):
        with self.session(prefs=None) as s:  # a first start: no settings file yet
            recorder, other, _ = start_recorder(self.display, "200x100+900+700")
            try:
                s.focus(other)
                windows = sorted(s.display.top_windows())
                started = time.monotonic()
                second = H.Program(s.display, env=s.program_env(),
                                   log_path=os.path.join(s.root, "second.log"))
                status = second.wait_exit(timeout=5 * H.SLOW)
                elapsed = time.monotonic() - started
                self.assertEqual(status, 0)
                self.assertLess(elapsed, 1.0 * H.SLOW, f"the second start took {elapsed:.2f} s")
                # The first comes to the front; no second panel or veil, no settings written.
                H.wait_for(lambda: s.active_window() == s.panel, timeout=3, message="the panel to be active")
                self.assertEqual(sorted(s.display.top_windows()), windows)
                self.assertFalse(os.path.exists(s.prefs_path()), "the second start wrote the settings")
            finally:
                H.stop_process(recorder)
            self.assertEqual(s.quit(), 0)
            self.assertTrue(os.path.exists(s.prefs_path()))


if __name__ == "__main__":
    unittest.main()
