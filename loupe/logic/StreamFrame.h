// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

// A video frame from a screen-cast stream, as its memory holds it: four bytes a pixel in one of
// a few byte orders, rows stride bytes apart. The loupe cuts the few pixels it shows out of it.
namespace loupe {

enum class StreamPixels {
    BGRx, // also BGRA: the alpha byte of a screen is ignored
    RGBx, // also RGBA
    xRGB,
    xBGR,
};

struct StreamFrameView {
    const uchar *data = nullptr;
    QSize size;     // in the stream's pixels
    int stride = 0; // bytes from one row to the next
    StreamPixels pixels = StreamPixels::BGRx;

    bool valid() const;
};

// The pixels of wanted (desktop device pixels) from a frame showing shown (the same coordinates),
// as Format_RGB32. A frame larger than shown (a scaled monitor's native pixels) is sampled, one
// pixel kept per desktop pixel; what the frame does not cover is black. Null for an invalid frame
// or an empty wanted.
QImage cropStreamFrame(const StreamFrameView &frame, const QRect &shown, const QRect &wanted);

} // namespace loupe
