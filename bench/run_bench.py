#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Drag and start-up of the real program under Xvfb, against reference programs built here.

Drag: 2000 pointer events at 125 Hz through XTest on a full-screen veil with a picture, at
1920 x 1080 and 3840 x 2160; CPU (user + system, from /proc) per event of the program and of a
reference veil that repaints only the damaged boxes. Start: exec to the panel mapped and peak
RSS, against a bare Qt window with the same controls. Runs alternate (A, B, A, B...) and medians
are printed; nothing is asserted. Each ratio is the median of the ratios of the rounds, each round
one run of the program and one of its reference back to back: on a shared machine the load drifts
over seconds, and a pair of runs sees the same load.

VEILOMETER_BENCH_ROUNDS (drag runs per program and size, default 5) and
VEILOMETER_BENCH_START_ROUNDS (starts per program, default 20) trade time for steadiness.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness as H  # noqa: E402

EVENTS = 2000
RATE_HZ = 125
SIZES = ((1920, 1080), (3840, 2160))
DRAG_ROUNDS = int(os.environ.get("VEILOMETER_BENCH_ROUNDS", "5"))
START_ROUNDS = int(os.environ.get("VEILOMETER_BENCH_START_ROUNDS", "20"))
START_SETTLE_MS = 300
START_SCREEN = (1280, 1024)


def write_picture(path, width, height):
    """An opaque PNG of the screen's size, no two neighbours alike."""
    rows = [bytes(v for x in range(width) for v in (x & 255, y, (x & 255) ^ y)) for y in range(256)]
    H.Image(width, height, b"".join(rows[y & 255] for y in range(height))).save_png(path)


class Home:
    """A HOME, XDG_CONFIG_HOME and a fresh XDG_RUNTIME_DIR for one run of a program."""

    def __init__(self, root, prefs):
        self.root, self.prefs, self.runs = root, prefs, 0

    def env(self):
        self.runs += 1
        home = os.path.join(self.root, "home")
        config = os.path.join(home, ".config")
        runtime = os.path.join(self.root, f"run{self.runs}")
        os.makedirs(runtime, mode=0o700)
        if self.prefs is not None:
            H.write_prefs(self.prefs, config)  # a run may have rewritten it on its way out
        return {"HOME": home, "XDG_CONFIG_HOME": config, "XDG_RUNTIME_DIR": runtime,
                "QT_QPA_PLATFORM": "xcb", "QT_ACCESSIBILITY": "0", "NO_AT_BRIDGE": "1"}


def new_folder(parent, name):
    path = os.path.join(parent, name)
    os.makedirs(path)
    return path


def driver_output(args, env, timeout):
    done = subprocess.run(args, env=env, capture_output=True, text=True, timeout=timeout)
    if done.returncode != 0:
        raise H.HarnessError(f"{args[:3]} failed: {done.stderr.strip()}")
    return done.stdout


def full_screen_ready(display, program, width, height):
    """True once the program shows a window covering the screen and at least one more."""
    if not program.running():
        raise H.HarnessError(f"{program.binary} ended:\n{program.log()}")
    windows = display.top_windows(program.pid)
    return len(windows) >= 2 and any(display.geometry(w).as_tuple() == (0, 0, width, height) for w in windows)


def drag_cpu(display, driver, binary, args, home, width, height):
    """CPU ms per event of the program and of the X server (and compositor, when one runs, counted
    with the X server) over one drag."""
    program = H.Program(display, binary=binary, args=args, env=home.env(),
                        log_path=os.path.join(home.root, "program.log"))
    try:
        H.wait_for(lambda: full_screen_ready(display, program, width, height), timeout=30 * H.SLOW,
                   message=f"{os.path.basename(binary)} full screen")
        xserver = display._procs[0].pid  # the Display's first process is its Xvfb
        compositor = [str(p.pid) for p in display._procs if p.args[0] == "xcompmgr"]
        out = driver_output([driver, "drag", str(width), str(height), str(EVENTS), str(RATE_HZ),
                             str(program.pid), str(xserver), *compositor], display.env(), timeout=120)
    finally:
        program.stop()
    cpu = {int(pid): float(ms) for pid, ms in re.findall(r"^cpu_ms (\d+) ([\d.]+)$", out, re.M)}
    server = sum(cpu[int(pid)] for pid in [xserver, *compositor])
    return cpu[program.pid] / EVENTS, server / EVENTS


def paired_ratio(values, references):
    """Median of the ratios of runs made back to back."""
    return statistics.median(v / r for v, r in zip(values, references))


def drag_figures(args, width, height, composited):
    """Per round: (program ms, X server ms) of the program and of the reference, one event."""
    root = H.make_temp_dir(f"veilometer-bench-{width}-")
    picture = os.path.join(root, "picture.png")
    write_picture(picture, width, height)
    panel_x, panel_y = width - 200, height - 240  # out of the pointer's way
    prefs = dict(H.WINDOWED_PREFS, **{"Fenetre Win": f"{panel_x},{panel_y}", "WinTransp PleinEcran": "True",
                                      "Chemin Image Fond": H.colon_path(picture)})
    homes = {"program": Home(os.path.join(root, "program"), prefs),
             "reference": Home(os.path.join(root, "reference"), None)}
    reference_args = [picture, str(panel_x), str(panel_y)] + (["--translucent"] if composited else [])
    runs = {"program": (args.veilometer, []), "reference": (args.reference, reference_args)}
    figures = {name: [] for name in runs}
    display = H.Display(width, height, workdir=new_folder(root, "x"), compositor=composited)
    try:
        for _ in range(DRAG_ROUNDS):
            for name, (binary, extra) in runs.items():
                figures[name].append(drag_cpu(display, args.driver, binary, extra, homes[name], width, height))
    finally:
        display.stop()
        H.remove_temp_dir(root)
    return figures


def bench_drag(args, plain=True):
    ratios = []
    print(f"drag: {EVENTS} pointer events at {RATE_HZ} Hz on a full-screen veil with a picture, "
          f"CPU ms per event, median of {DRAG_ROUNDS}")
    print(f"{'size':<10} {'program':>8} {'reference':>10} {'X server (program)':>19} {'X server (reference)':>21}")
    for width, height in SIZES if plain else ():
        figures = drag_figures(args, width, height, composited=False)
        program = statistics.median(f[0] for f in figures["program"])
        reference = statistics.median(f[0] for f in figures["reference"])
        xp = statistics.median(f[1] for f in figures["program"])
        xr = statistics.median(f[1] for f in figures["reference"])
        print(f"{width}x{height:<5} {program:8.3f} {reference:10.3f} {xp:19.3f} {xr:21.3f}")
        ratios.append((f"{width}x{height}", paired_ratio([f[0] for f in figures["program"]],
                                                         [f[0] for f in figures["reference"]])))
    # Under a compositing manager both veils are translucent windows; what counts is the whole
    # cost of an event: the program, the X server and the compositor together.
    width, height = SIZES[0]
    figures = drag_figures(args, width, height, composited=True)
    totals = {name: [p + x for p, x in f] for name, f in figures.items()}
    print(f"{width}x{height} composited, program + X server + xcompmgr: "
          f"{statistics.median(totals['program']):.3f} against {statistics.median(totals['reference']):.3f}")
    ratios.append((f"{width}x{height} composited", paired_ratio(totals["program"], totals["reference"])))
    for name, ratio in ratios:
        print(f"drag/reference {name}: {ratio:.2f}")


def bench_start(args):
    root = H.make_temp_dir("veilometer-bench-start-")
    homes = {"program": Home(os.path.join(root, "program"), H.WINDOWED_PREFS),
             "bare": Home(os.path.join(root, "bare"), None)}
    binaries = {"program": args.veilometer, "bare": args.bare}
    mapped = {name: [] for name in binaries}
    cpu = {name: [] for name in binaries}
    rss = {name: [] for name in binaries}
    pdf_at_start = False
    display = H.Display(*START_SCREEN, workdir=new_folder(root, "x"))
    try:
        for i in range(START_ROUNDS + 1):  # the first round warms the caches and is dropped
            for name, binary in binaries.items():
                out = driver_output([args.driver, "start", "Veilometer", str(START_SETTLE_MS), "--", binary],
                                    display.env(homes[name].env()), timeout=60)
                values = dict(line.split() for line in out.splitlines() if line.strip())
                if i > 0:
                    mapped[name].append(float(values["mapped_ms"]))
                    cpu[name].append(float(values["cpu_ms"]))
                    rss[name].append(int(values["peak_rss_kb"]))
                if name == "program" and values["qtpdf_loaded"] != "0":
                    pdf_at_start = True
    finally:
        display.stop()
        H.remove_temp_dir(root)
    t = {name: statistics.median(v) for name, v in mapped.items()}
    c = {name: statistics.median(v) for name, v in cpu.items()}
    m = {name: statistics.median(v) / 1024 for name, v in rss.items()}
    print(f"start: exec to panel mapped on a {START_SCREEN[0]}x{START_SCREEN[1]} screen with a window manager, "
          f"median of {START_ROUNDS}")
    print(f"  program {t['program']:.1f} ms (CPU {c['program']:.0f} ms), "
          f"bare window {t['bare']:.1f} ms (CPU {c['bare']:.0f} ms); "
          f"peak RSS program {m['program']:.1f} MB, bare window {m['bare']:.1f} MB; "
          f"QtPdf loaded at start: {'yes' if pdf_at_start else 'no'}")
    print(f"start/bare: {paired_ratio(mapped['program'], mapped['bare']):.2f}")
    print(f"rss/bare: {paired_ratio(rss['program'], rss['bare']):.2f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("veilometer", "reference", "bare", "driver"):
        parser.add_argument(f"--{name}", required=True)
    parser.add_argument("--only", choices=("drag", "start", "composited"))
    args = parser.parse_args()
    H.require_tools("Xvfb", "openbox", "xprop", "xwininfo", "findmnt")
    # Wall times follow the machine's load; CPU times much less.
    print(f"load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    if args.only in (None, "start"):
        bench_start(args)
    if args.only in (None, "drag", "composited"):
        bench_drag(args, plain=args.only != "composited")


if __name__ == "__main__":
    main()
