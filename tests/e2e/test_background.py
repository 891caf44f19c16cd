# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictures laid into the veil, chosen through the real file dialog or named in the settings file."""

import os
import shutil
import subprocess
import sys
import unittest

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import harness as H  # noqa: E402
import pictures as P  # noqa: E402

# Opaque, so that the screenshot holds the picture's own pixels (Xvfb composites nothing anyway).
OPAQUE_PREFS = dict(H.WINDOWED_PREFS, **{"Slider Transp": "100"})
VEIL_SIZE = (600, 400)  # from WINDOWED_PREFS


def pattern(width, height):
    """RGB bytes that differ along both axes, with a checker that shows any shift or flip."""
    rows = []
    for y in range(height):
        for x in range(width):
            rows.append(bytes(((x * 255) // (width - 1), (y * 255) // (height - 1),
                               255 if (x // 8 + y // 8) % 2 else 0)))
    return b"".join(rows)


def write_converted(rgb, width, height, path):
    """Writes the pixels as PPM and lets ImageMagick turn them into the format of path's extension."""
    ppm = path + ".ppm"
    with open(ppm, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height) + rgb)
    subprocess.run(["convert", ppm, "-depth", "8", "-type", "TrueColor", path], check=True,
                   capture_output=True, timeout=H.TOOL_TIMEOUT * 3)
    os.remove(ppm)


# A 200 x 100 point page: red, a blue box and a green box whose places show a flipped page.
PDF_SIZE = (200, 100)
PDF_BOXES = (((0, 0, 200, 100), (255, 0, 0)), ((20, 10, 100, 50), (0, 0, 255)), ((150, 70, 30, 20), (0, 255, 0)))


def write_pdf(path):
    content = "".join(P.fill_colour(rgb) + f"{x} {y} {w} {h} re f\n" for (x, y, w, h), rgb in PDF_BOXES)
    P.write_pdf_page(path, PDF_SIZE, content)


def pdf_pixels():
    """The page at one point a pixel, y downward."""
    width, height = PDF_SIZE
    rgb = bytearray(width * height * 3)
    for (bx, by, bw, bh), colour in PDF_BOXES:
        for y in range(height - by - bh, height - by):
            for x in range(bx, bx + bw):
                i = (y * width + x) * 3
                rgb[i:i + 3] = bytes(colour)
    return bytes(rgb)


class Picture:
    def __init__(self, path, width, height, rgb):
        self.path, self.width, self.height, self.rgb = path, width, height, rgb


class BackgroundTestCase(H.ScreenTestCase):
    tools = H.ScreenTestCase.tools + ("convert", "findmnt")

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.folder = H.make_temp_dir("veilometer-pictures-")
        cls.addClassCleanup(H.remove_temp_dir, cls.folder)
        png = Picture(os.path.join(cls.folder, "mockup.png"), 160, 90, pattern(160, 90))
        tiff = Picture(os.path.join(cls.folder, "scan.tif"), 130, 70, pattern(130, 70))
        pdf = Picture(os.path.join(cls.folder, "page.pdf"), *PDF_SIZE, pdf_pixels())
        for picture in (png, tiff):
            write_converted(picture.rgb, picture.width, picture.height, picture.path)
        write_pdf(pdf.path)
        cls.png, cls.tiff, cls.pdf = png, tiff, pdf
        # A name with a colon, a space and an accent: the stored path writes the colon as "/".
        odd_folder = os.path.join(cls.folder, "maquettes \u00e9t\u00e9:v2")
        os.makedirs(odd_folder)
        cls.odd = Picture(os.path.join(odd_folder, "\u00e9cran.png"), png.width, png.height, png.rgb)
        shutil.copyfile(png.path, cls.odd.path)
        cls.corrupt = os.path.join(cls.folder, "broken.png")
        with open(cls.corrupt, "wb") as f:
            f.write(bytes((i * 151 + 7) % 256 for i in range(4096)))

    def session(self, **kwargs):
        kwargs.setdefault("prefs", OPAQUE_PREFS)
        return super().session(**kwargs)

    # -- what the veil shows
    def picture_mismatch(self, image, picture):
        """None when the veil's top-left corner holds the picture exactly, else where it differs."""
        if image.width < picture.width or image.height < picture.height:
            return f"veil of {image.width}x{image.height} is smaller than the picture"
        stride = image.width * 3
        for y in range(picture.height):
            shown = image.rgb[y * stride:y * stride + picture.width * 3]
            wanted = picture.rgb[y * picture.width * 3:(y + 1) * picture.width * 3]
            if shown != wanted:
                x = next(i for i in range(picture.width) if shown[i * 3:i * 3 + 3] != wanted[i * 3:i * 3 + 3])
                return f"pixel {x},{y} is {image.pixel(x, y)}, want {tuple(wanted[x * 3:x * 3 + 3])}"
        return None

    def assertShowsPicture(self, s, picture):
        try:
            H.wait_for(lambda: self.picture_mismatch(s.screenshot(s.veil), picture) is None,
                       message=f"{os.path.basename(picture.path)} in the veil")
        except H.HarnessError:
            image = s.screenshot(s.veil)
            self.fail(f"{os.path.basename(picture.path)} not shown at 0,0: {self.picture_mismatch(image, picture)}")
        # Unscaled: just right of and below the picture lies the veil's own background.
        image = s.screenshot(s.veil)
        plain = image.pixel(VEIL_SIZE[0] - 1, VEIL_SIZE[1] - 1)
        self.assertEqual(image.pixel(picture.width, picture.height // 2), plain)
        self.assertEqual(image.pixel(picture.width // 2, picture.height), plain)

    def assertPlain(self, s):
        def plain():
            image = s.screenshot(s.veil)
            return image.count(image.pixel(0, 0)) == image.width * image.height
        try:
            H.wait_for(plain, message="a plain veil")
        except H.HarnessError:
            self.fail("the veil still shows a picture")

    # -- the picture button
    def choose_in_dialog(self, s, name):
        """Clicks the picture button and types name (a full path, or a name in the folder the
        dialog opens in) into the file dialog's name field."""
        s.click_control("BevButtImgFd")
        dialog = s.program.wait_window("dialog")
        s.focus(dialog)
        s.type_text(name)
        s.key("Return")
        H.wait_for(lambda: not s.program.find("dialog"), message=f"the file dialog to take {name}")
        s.settle()


class ChosenPictureTest(BackgroundTestCase):
    def test_png_chosen_in_dialog_then_removed_with_alt_click(self):
        with self.session() as s:
            self.assertPlain(s)
            self.choose_in_dialog(s, self.png.path)
            self.assertShowsPicture(s, self.png)
            s.alt_click_front((0, 0, s.width, s.height))
            self.assertShowsPicture(s, self.png)  # full screen: still at the veil's corner
            s.alt_click_front((100, 100) + VEIL_SIZE)

            s.click_control("BevButtImgFd", hold_after_press=["alt"])
            self.assertPlain(s)
            s.click_control("BevButtImgFd", hold_after_press=["alt"])  # nothing more to remove
            self.assertPlain(s)
            self.assertEqual(s.quit(), 0)
            self.assertEqual(s.read_prefs()["Chemin Image Fond"], H.colon_path(self.folder))

            s.start()  # the removed picture stays away; the dialog opens in its folder
            self.assertPlain(s)
            self.choose_in_dialog(s, os.path.basename(self.png.path))
            self.assertShowsPicture(s, self.png)

    def test_unreadable_file_keeps_the_earlier_picture(self):
        with self.session() as s:
            self.choose_in_dialog(s, self.png.path)
            self.assertShowsPicture(s, self.png)
            self.choose_in_dialog(s, os.path.basename(self.corrupt))  # next to the picture in use
            self.assertShowsPicture(s, self.png)
            self.assertEqual(s.quit(), 0)
            self.assertEqual(s.read_prefs()["Chemin Image Fond"], H.colon_path(self.png.path))

    def test_picture_button_shows_a_hidden_veil_and_a_cancelled_dialog_changes_nothing(self):
        with self.session(start=False) as s:
            pictures = os.path.join(s.home, "Pictures")
            os.makedirs(pictures)
            s.start()
            s.focus(s.veil)
            s.click_control("BevButtFront")
            H.wait_for(lambda: not s.is_viewable(s.veil), message="the veil to hide")

            s.click_control("BevButtImgFd")
            dialog = s.program.wait_window("dialog")
            self.assertTrue(s.is_viewable(s.veil), "the veil stayed hidden behind the file dialog")
            s.focus(dialog)
            s.key("Escape")
            H.wait_for(lambda: not s.program.find("dialog"), message="the file dialog to close")
            self.assertPlain(s)
            self.assertEqual(s.quit(), 0)
            self.assertEqual(s.read_prefs()["Chemin Image Fond"], H.colon_path(pictures))


class StoredPictureTest(BackgroundTestCase):
    def test_picture_named_in_settings_shows_at_start_and_stays_named(self):
        for picture in (self.png, self.tiff, self.pdf, self.odd):
            with self.subTest(os.path.basename(picture.path)):
                stored = H.colon_path(picture.path)
                with self.session(prefs=dict(OPAQUE_PREFS, **{"Chemin Image Fond": stored})) as s:
                    self.assertShowsPicture(s, picture)
                    self.assertEqual(s.quit(), 0)
                    self.assertEqual(s.read_prefs()["Chemin Image Fond"], stored)

    def test_missing_picture_named_in_settings_is_dropped_silently(self):
        stored = H.colon_path(self.folder) + ":gone.png"
        with self.session(prefs=dict(OPAQUE_PREFS, **{"Chemin Image Fond": stored}), start=False) as s:
            pictures = os.path.join(s.home, "Pictures")
            os.makedirs(pictures)
            s.start()
            self.assertEqual(s.read_readout("StTextTaillRect"), f"{H.WAITING}, {H.WAITING}")  # no modal message
            self.assertEqual(s.program.find("dialog"), [])
            self.assertPlain(s)
            self.assertEqual(s.quit(), 0)
            self.assertEqual(s.read_prefs()["Chemin Image Fond"], H.colon_path(pictures))


if __name__ == "__main__":
    unittest.main()
