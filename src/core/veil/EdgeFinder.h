// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <optional>

// The spacing tool's search: from the pixel under the pointer, how far a captured screen picture
// keeps that pixel's colour. A pixel is similar when none of its red, green and blue differs from
// the start pixel's by more than the tolerance; alpha is ignored. Every pixel is compared with the
// start pixel, never with its neighbour, so a soft gradient ends where it has drifted too far.
// Picture, points and boxes are in device pixels.
//
// The search reads the picture's lines in place when it is Format_RGB32, Format_ARGB32 or
// Format_ARGB32_Premultiplied (channels compared as stored: a screen capture is opaque, where the
// last two are the same). Convert the capture once with spacingCapture() when it is taken: any
// other format is converted on every call, a whole pass over the picture each time.
namespace Veil {

constexpr int DefaultSpacingTolerance = 30;
// The widest tolerance a user may choose, wherever it is set or read back.
constexpr int MaxSpacingTolerance = 255;

// The last similar pixel on each side of the start pixel, ends included.
struct Spans {
    QPoint start;
    int left = 0, right = 0, top = 0, bottom = 0;

    // Both end pixels counted, as the readouts count a shape's sides.
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    // The horizontal span on the start pixel's row (Shift), the vertical one on its column (Ctrl),
    // and the box between the four edges (a click): each QRect's width() and height() are the
    // readout's figures.
    QRect horizontal() const { return QRect(left, start.y(), width(), 1); }
    QRect vertical() const { return QRect(start.x(), top, 1, height()); }
    QRect box() const { return QRect(left, top, width(), height()); }

    friend bool operator==(const Spans &, const Spans &) = default;
};

// capture in a format the search reads in place; capture itself when it already is one.
QImage spacingCapture(const QImage &capture);

// Follows p's row left and right and its column up and down to the last similar pixel or the
// picture's edge. Nothing when p lies outside the picture. tolerance is held to 0..255.
std::optional<Spans> spansAt(const QImage &capture, QPoint p, int tolerance);

// The bounding box of the 4-connected region of pixels similar to p's (a double-click); a null
// QRect when p lies outside the picture. Its scratch memory is one bit a pixel plus the pending
// runs; nothing recurses.
QRect regionAt(const QImage &capture, QPoint p, int tolerance);

} // namespace Veil
