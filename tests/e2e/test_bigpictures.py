# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures far larger than the screen, and files that are no pictures at all, named in the settings.

A page of 30000 points and a PNG of 30000 x 30000 pixels cost only the part that can show: the
program starts quickly and shows their top-left corner. The start time and the peak resident
memory are printed, beside those of a start without a picture, on a 4K screen.

Files of a few hundred kilobytes whose headers claim pictures that would take gigabytes or minutes
to decode (a progressive JPEG, an interlaced PNG, a PNG a million pixels wide) are refused before
decoding, and never hold the start: the panel shows at once, whatever the picture.
"""

import os
import signal
import struct
import sys
import time
import unittest
import zlib

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402
import pictures as P  # noqa: E402

OPAQUE_PREFS = dict(H.WINDOWED_PREFS, **{"Slider Transp": "100"})  # the screenshot holds the picture's pixels
VEIL_SIZE = (600, 400)  # from WINDOWED_PREFS

HUGE = 30000
CORNER = (96, 64)  # where the pattern lies; the rest is ground
GROUND = (51, 102, 204)  # channels that a PDF's fractions of one give back exactly
MARK = (255, 153, 0)


def marked(x, y):
    return x < CORNER[0] and y < CORNER[1] and (x // 3 + y // 5) % 2 == 1


def write_huge_png(path):
    """Two colours, one bit a pixel, compressed row by row: 110 MB of rows, a small file."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    compressor = zlib.compressobj(1)
    body = []
    plain = b"\0" + bytes(HUGE // 8)
    for y in range(HUGE):
        if y < CORNER[1]:
            row = bytearray(plain)
            for x in range(CORNER[0]):
                if marked(x, y):
                    row[1 + x // 8] |= 0x80 >> (x % 8)
            body.append(compressor.compress(bytes(row)))
        else:
            body.append(compressor.compress(plain))
    body.append(compressor.flush())
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", HUGE, HUGE, 1, 3, 0, 0, 0)))
        f.write(chunk(b"PLTE", bytes(GROUND + MARK)))
        f.write(chunk(b"IDAT", b"".join(body)))
        f.write(chunk(b"IEND", b""))


def write_huge_pdf(path):
    """The same picture as a page: each mark a box one point a side, from the top-left corner."""
    content = P.fill_colour(GROUND) + f"0 0 {HUGE} {HUGE} re f\n" + P.fill_colour(MARK)
    content += "".join(f"{x} {HUGE - 1 - y} 1 1 re\n" for y in range(CORNER[1]) for x in range(CORNER[0])
                       if marked(x, y)) + "f\n"
    P.write_pdf_page(path, (HUGE, HUGE), content)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write_grey_png(path, width, height, interlaced):
    """One bit a pixel, all black: every row (of every pass when interlaced) compressed alike."""
    compressor = zlib.compressobj(1)
    body = []
    rows = {}
    passes = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)) \
        if interlaced else ((0, 0, 1, 1),)
    for x0, y0, dx, dy in passes:
        columns = (width - x0 + dx - 1) // dx
        if columns <= 0 or y0 >= height:
            continue
        row = rows.setdefault(columns, b"\0" + bytes((columns + 7) // 8))
        for _ in range(y0, height, dy):
            body.append(compressor.compress(row))
    body.append(compressor.flush())
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(png_chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 1 if interlaced else 0)))
        f.write(png_chunk(b"IDAT", b"".join(body)))
        f.write(png_chunk(b"IEND", b""))


def write_progressive_jpeg(path, width, height, components):
    """A progressive JPEG whose first scan (the DC of every component) holds a few blocks and
    ends: libjpeg takes the rest as zero, after it has made room for every coefficient."""
    def segment(marker, body):
        return b"\xff" + bytes([marker]) + struct.pack(">H", len(body) + 2) + body
    ids = range(1, components + 1)
    out = b"\xff\xd8" + segment(0xDB, b"\0" + bytes([1] * 64))
    out += segment(0xC2, struct.pack(">BHHB", 8, height, width, components) + b"".join(bytes([i, 0x11, 0]) for i in ids))
    out += segment(0xC4, b"\x00" + bytes([1] + [0] * 15) + b"\x00")  # DC table: one code, "0", for no change
    out += segment(0xDA, bytes([components]) + b"".join(bytes([i, 0]) for i in ids) + b"\x00\x00\x00")
    out += bytes(256) + b"\xff\xd9"
    with open(path, "wb") as f:
        f.write(out)


class BigPictureTest(H.ScreenTestCase):
    screen = (3840, 2160)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.folder = H.make_temp_dir("veilometer-bigpictures-")
        cls.addClassCleanup(H.remove_temp_dir, cls.folder)
        cls.pdf = os.path.join(cls.folder, "huge.pdf")
        cls.png = os.path.join(cls.folder, "huge.png")
        write_huge_pdf(cls.pdf)
        write_huge_png(cls.png)

    def timed_start(self, s):
        """Starts the program; the seconds until both its windows are mapped."""
        started = time.monotonic()
        s.program = H.Program(s.display, env=s.program_env(), log_path=os.path.join(s.root, "veilometer.log"))
        s.panel = s.program.wait_window("panel", timeout=H.WAIT_TIMEOUT * 2)
        s.veil = s.program.wait_window("veil", timeout=H.WAIT_TIMEOUT * 2)
        return time.monotonic() - started

    def corner_mismatch(self, image):
        for y in range(CORNER[1] + 10):
            for x in range(CORNER[0] + 10):
                want = MARK if marked(x, y) else GROUND
                if image.pixel(x, y) != want:
                    return f"pixel {x},{y} is {image.pixel(x, y)}, want {want}"
        far = (VEIL_SIZE[0] - 1, VEIL_SIZE[1] - 1)
        if image.pixel(*far) != GROUND:
            return f"pixel {far} is {image.pixel(*far)}: the picture does not fill the veil"
        return None

    def test_huge_pictures_start_quickly_and_show_their_corner(self):
        figures = []
        for name, path in (("no picture", None), ("PDF page of 30000 points", self.pdf),
                           ("PNG of 30000 x 30000", self.png)):
            with self.subTest(name):
                prefs = dict(OPAQUE_PREFS)
                if path:
                    prefs["Chemin Image Fond"] = H.colon_path(path)
                with self.session(prefs=prefs, start=False) as s:
                    elapsed = self.timed_start(s)
                    peak = H.status_kib(s.program.pid, "VmHWM") / 1024
                    figures.append(f"{name}: windows mapped after {elapsed:.2f} s, peak RSS {peak:.1f} MB")
                    if path:
                        try:
                            H.wait_for(lambda: self.corner_mismatch(s.screenshot(s.veil)) is None,
                                       message="the picture's corner in the veil")
                        except H.HarnessError:
                            self.fail(self.corner_mismatch(s.screenshot(s.veil)))
                        # Generous guards; the figures are what counts.
                        self.assertLess(elapsed, 2.0 * H.SLOW, f"{name}: the start took {elapsed:.2f} s")
                        self.assertLess(peak, 600, f"{name}: peak RSS {peak:.0f} MB")
                    self.assertEqual(s.quit(), 0)
                    if path:
                        self.assertEqual(s.read_prefs()["Chemin Image Fond"], H.colon_path(path))
        sys.stderr.write(f"\nOn a {self.screen[0]}x{self.screen[1]} screen:\n" + "".join(f"  {f}\n" for f in figures))

    def test_pictures_over_the_decoding_budget_never_hold_the_start(self):
        cases = (
            ("progressive JPEG claiming 32000 x 32000 grey", "claims.jpg",
             lambda p: write_progressive_jpeg(p, 32000, 32000, 1)),
            ("progressive JPEG claiming 65500 x 65500 colour", "claims-colour.jpg",
             lambda p: write_progressive_jpeg(p, 65500, 65500, 3)),
            ("interlaced PNG of 60000 x 60000", "interlaced.png", lambda p: write_grey_png(p, 60000, 60000, True)),
            ("PNG of 1,000,000 x 1,100", "wide.png", lambda p: write_grey_png(p, 1000000, 1100, False)),
        )
        figures = []
        for name, file_name, write in cases:
            with self.subTest(name):
                path = os.path.join(self.folder, file_name)
                write(path)
                self.addCleanup(os.remove, path)
                stored = H.colon_path(path)
                with self.session(prefs=dict(OPAQUE_PREFS, **{"Chemin Image Fond": stored}), start=False) as s:
                    elapsed = self.timed_start(s)
                    # Refused before any decoding: still no picture a while later.
                    time.sleep(1.0 * H.SLOW)
                    image = s.screenshot(s.veil)
                    peak = H.status_kib(s.program.pid, "VmHWM") / 1024
                    figures.append(f"{name} ({os.path.getsize(path):,} bytes): windows mapped after {elapsed:.2f} s, "
                                   f"peak RSS {peak:.1f} MB, refused")
                    self.assertEqual(image.count(image.pixel(0, 0)), image.width * image.height,
                                     "the veil shows a picture")
                    self.assertLess(elapsed, 1.0 * H.SLOW, f"{name}: the start took {elapsed:.2f} s")
                    self.assertLess(peak, 200, f"{name}: peak RSS {peak:.0f} MB")
                    self.assertEqual(s.quit(), 0)
                    # Kept as written, as for any picture that cannot be shown.
                    self.assertEqual(s.read_prefs()["Chemin Image Fond"], stored)
        sys.stderr.write(f"\nOn a {self.screen[0]}x{self.screen[1]} screen:\n" + "".join(f"  {f}\n" for f in figures))

    def test_sigterm_while_a_picture_is_decoded(self):
        """An interlaced PNG of 10000 x 10000 is within the budget but decoded whole, about a second
        of work: SIGTERM right after the windows show ends the program at once, settings saved."""
        path = os.path.join(self.folder, "slow.png")
        write_grey_png(path, 10000, 10000, True)
        self.addCleanup(os.remove, path)
        stored = H.colon_path(path)
        with self.session(prefs=dict(OPAQUE_PREFS, **{"Chemin Image Fond": stored}), start=False) as s:
            before = os.stat(s.prefs_path()).st_ino
            self.timed_start(s)
            began = time.monotonic()
            s.program.proc.send_signal(signal.SIGTERM)
            status = s.program.wait_exit()
            ended = time.monotonic() - began
            sys.stderr.write(f"\nSIGTERM during the decode of a 10000 x 10000 interlaced PNG: ended after {ended:.2f} s\n")
            self.assertEqual(status, 0)
            self.assertNotEqual(os.stat(s.prefs_path()).st_ino, before, "the settings were not written")
            self.assertEqual(s.read_prefs()["Chemin Image Fond"], stored)
            self.assertLess(ended, 2.0 * H.SLOW)

    def test_fifo_named_as_the_picture(self):
        fifo = os.path.join(self.folder, "pipe.png")
        os.mkfifo(fifo)
        self.addCleanup(os.remove, fifo)
        stored = H.colon_path(fifo)
        with self.session(prefs=dict(OPAQUE_PREFS, **{"Chemin Image Fond": stored})) as s:
            image = s.screenshot(s.veil)
            self.assertEqual(image.count(image.pixel(0, 0)), image.width * image.height, "the veil shows a picture")
            self.assertEqual(s.quit(), 0)
            # Kept as written: the setting is never lost.
            self.assertEqual(s.read_prefs()["Chemin Image Fond"], stored)


if __name__ == "__main__":
    unittest.main()
