// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logic/StreamFrame.h"

#include <algorithm>

namespace loupe {

namespace {

// Byte index of each colour within a four-byte pixel; the fourth byte is never read.
struct ByteOrder {
    int red, green, blue;
};

// xRGB, say, skips byte 0 and reads red, green and blue from bytes 1, 2 and 3; a value outside the
// enum falls back to BGRx's order.
ByteOrder byteOrder(StreamPixels pixels)
{
    switch (pixels) {
    case StreamPixels::BGRx:
        return {2, 1, 0};
    case StreamPixels::RGBx:
        return {0, 1, 2};
    case StreamPixels::xRGB:
        return {1, 2, 3};
    case StreamPixels::xBGR:
        return {3, 2, 1};
    }
    return {2, 1, 0};
}

// The frame's pixel for a desktop position inside shown: nearest, never past the last.
int sample(int offset, int shownLength, int frameLength)
{
    if (shownLength == frameLength)
        return offset;
    // The centre of the desktop pixel in frame units, rounded down: with shown 100 wide over a
    // 200-wide frame, offset 0 maps to (1 × 200) / 200 = 1 and offset 99 to 199.
    const qint64 at = (2 * qint64(offset) + 1) * frameLength / (2 * qint64(shownLength));
    return int(std::clamp<qint64>(at, 0, frameLength - 1));
}

} // namespace

// A row 1920 pixels wide needs a stride of at least 7680 bytes; padding beyond that is allowed.
bool StreamFrameView::valid() const { return data && !size.isEmpty() && stride >= 4 * size.width(); }

QImage cropStreamFrame(const StreamFrameView &frame, const QRect &shown, const QRect &wanted)
{
    if (!frame.valid() || wanted.isEmpty())
        return {};
    QImage image(wanted.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    // Only pixels inside both rectangles are sampled, so offsets from shown's corner stay within
    // shown's size.
    const QRect covered = wanted.intersected(shown);
    if (covered.isEmpty())
        return image;
    const ByteOrder order = byteOrder(frame.pixels);
    for (int y = covered.top(); y <= covered.bottom(); ++y) {
        const int fy = sample(y - shown.top(), shown.height(), frame.size.height());
        // qsizetype keeps row × stride from overflowing int on a large frame.
        const uchar *row = frame.data + qsizetype(fy) * frame.stride;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y - wanted.top()));
        for (int x = covered.left(); x <= covered.right(); ++x) {
            const uchar *p = row + 4 * sample(x - shown.left(), shown.width(), frame.size.width());
            out[x - wanted.left()] = qRgb(p[order.red], p[order.green], p[order.blue]);
        }
    }
    return image;
}

} // namespace loupe
