// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/picture/DecodeBudget.h"

#include <QList>
#include <QtEndian>

#include <algorithm>

namespace Picture {

namespace {

quint32 big32(QByteArrayView bytes, qsizetype at) { return qFromBigEndian<quint32>(bytes.data() + at); }
quint16 big16(QByteArrayView bytes, qsizetype at) { return qFromBigEndian<quint16>(bytes.data() + at); }
quint16 little16(QByteArrayView bytes, qsizetype at) { return qFromLittleEndian<quint16>(bytes.data() + at); }

Verdict within(qint64 cost, qint64 limit) { return cost <= limit ? Verdict::Within : Verdict::Over; }

qint64 roundUp(qint64 value, qint64 step) { return (value + step - 1) / step * step; }

struct JpegComponent {
    int h = 0;
    int v = 0;
};

// libjpeg's whole-picture coefficient buffers: for each component, its 8 x 8 blocks (padded to
// whole sampling units) of 64 two-byte coefficients.
qint64 coefficientBytes(qint64 width, qint64 height, const QList<JpegComponent> &components)
{
    int maxH = 1, maxV = 1;
    for (const JpegComponent &c : components) {
        maxH = std::max(maxH, c.h);
        maxV = std::max(maxV, c.v);
    }
    qint64 bytes = 0;
    for (const JpegComponent &c : components) {
        const qint64 columns = (width * c.h + 8 * maxH - 1) / (8 * maxH);
        const qint64 rows = (height * c.v + 8 * maxV - 1) / (8 * maxV);
        bytes += roundUp(columns, c.h) * roundUp(rows, c.v) * 64 * 2;
    }
    return bytes;
}

bool isFrameMarker(quint8 marker)
{
    // SOF0 to SOF15, but for DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

} // namespace

Verdict checkPng(QByteArrayView head, QSize bound, const Budget &budget)
{
    // Signature, then IHDR: length, type, width, height, depth, colour, compression, filter,
    // interlace.
    if (head.size() < 29 || head.sliced(12, 4) != QByteArrayView("IHDR"))
        return Verdict::Unreadable;
    const qint64 width = big32(head, 16);
    const qint64 height = big32(head, 20);
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        return Verdict::Unreadable;
    const bool interlaced = head[28] != 0;
    const qint64 rows = interlaced ? height : std::min<qint64>(height, std::max(bound.height(), 0));
    return within(width * rows, budget.pixels);
}

Verdict checkJpeg(QByteArrayView head, const Budget &budget)
{
    if (head.size() < 2 || quint8(head[0]) != 0xff || quint8(head[1]) != 0xd8)
        return Verdict::Unreadable;
    qint64 width = 0, height = 0;
    bool progressive = false;
    QList<JpegComponent> components;
    qsizetype at = 2;
    while (true) {
        // As libjpeg does: stray bytes up to the next 0xFF, any number of fill bytes, and a
        // zero after 0xFF is no marker.
        quint8 marker = 0;
        while (marker == 0 && at < head.size()) {
            while (at < head.size() && quint8(head[at]) != 0xff)
                ++at;
            while (at < head.size() && quint8(head[at]) == 0xff)
                ++at;
            if (at < head.size())
                marker = quint8(head[at++]);
        }
        if (marker == 0)
            break;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            continue; // no length
        if (marker == 0xd9 || at + 2 > head.size())
            break;
        const qsizetype length = big16(head, at);
        if (length < 2)
            return Verdict::Unreadable;
        const qsizetype body = at + 2;
        if (isFrameMarker(marker) && components.isEmpty()) {
            if (body + 6 > head.size())
                break;
            height = big16(head, body + 1);
            width = big16(head, body + 3);
            const int count = quint8(head[body + 5]);
            if (count < 1 || body + 6 + count * 3 > head.size() || length < 8 + count * 3)
                return Verdict::Unreadable;
            for (int i = 0; i < count; ++i) {
                const quint8 sampling = quint8(head[body + 6 + i * 3 + 1]);
                const JpegComponent c{sampling >> 4, sampling & 15};
                if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4)
                    return Verdict::Unreadable;
                components.append(c);
            }
            // SOF2, SOF6, SOF10, SOF14.
            progressive = (marker & 0x03) == 0x02;
        } else if (marker == 0xda) {
            if (components.isEmpty() || body + 1 > head.size())
                return Verdict::Unreadable;
            // libjpeg keeps the whole picture when the first scan does not carry every component.
            const bool multiScan = progressive || quint8(head[body]) < components.size();
            return multiScan ? within(coefficientBytes(width, height, components), budget.bytes) : Verdict::Within;
        }
        at = body + length - 2;
    }
    // Cut before the first scan: once the frame is known, its worst case decides.
    if (components.isEmpty())
        return Verdict::Unreadable;
    return within(coefficientBytes(width, height, components), budget.bytes);
}

Verdict checkGif(QByteArrayView head, const Budget &budget)
{
    if (head.size() < 10)
        return Verdict::Unreadable;
    return checkDecodedSize(QSize(little16(head, 6), little16(head, 8)), budget);
}

Verdict checkDecodedSize(QSize size, const Budget &budget)
{
    if (!size.isValid())
        return Verdict::Within;
    // In pixels: four bytes each of two sides near 2^31 would overflow.
    return within(qint64(size.width()) * size.height(), budget.bytes / 4);
}

Verdict checkHeader(QByteArrayView head, QSize bound, const Budget &budget)
{
    if (head.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8)))
        return checkPng(head, bound, budget);
    if (head.startsWith(QByteArrayView("\xff\xd8\xff", 3)))
        return checkJpeg(head, budget);
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return checkGif(head, budget);
    return Verdict::Within;
}

} // namespace Picture
