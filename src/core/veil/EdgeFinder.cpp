// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/EdgeFinder.h"

#include <algorithm>
#include <vector>

namespace Veil {

namespace {

bool readsInPlace(QImage::Format f)
{
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

const QImage &readable(const QImage &capture, QImage &converted)
{
    if (readsInPlace(capture.format()))
        return capture;
    converted = capture.convertToFormat(QImage::Format_ARGB32);
    return converted;
}

// |c - start| <= t on each channel, as one unsigned compare per channel: c - start + t lies in
// 0..2t exactly when the difference is within t.
class Similar {
public:
    Similar(QRgb start, int tolerance)
        : rgb(start & RgbBits), t(std::clamp(tolerance, 0, 255)), r(qRed(start) - t), g(qGreen(start) - t),
          b(qBlue(start) - t), span(unsigned(2 * t))
    {
    }
    bool operator()(QRgb c) const
    {
        // Flat areas first: most pixels of a screen are the start pixel's colour exactly.
        return (c & RgbBits) == rgb
               || (unsigned(qRed(c) - r) <= span && unsigned(qGreen(c) - g) <= span && unsigned(qBlue(c) - b) <= span);
    }

private:
    static constexpr QRgb RgbBits = 0x00ffffff;
    QRgb rgb;
    int t; // before r, g and b, which are made from it
    int r, g, b;
    unsigned span;
};

const QRgb *row(const QImage &img, int y) { return reinterpret_cast<const QRgb *>(img.constScanLine(y)); }

// One bit a pixel: 1 MB for a 3840 x 2160 picture.
class Mask {
public:
    explicit Mask(qsizetype pixels) : words(std::size_t((pixels + 63) / 64)) {}
    bool test(qsizetype i) const { return words[std::size_t(i >> 6)] >> (i & 63) & 1; }
    // Whether i starts a word whose 64 pixels are all filled.
    bool wholeWordAt(qsizetype i) const { return (i & 63) == 0 && words[std::size_t(i >> 6)] == ~quint64(0); }
    void setRun(qsizetype from, qsizetype to) // both included
    {
        for (qsizetype i = from; i <= to;) {
            const int bit = int(i & 63);
            const int n = int(std::min<qsizetype>(64 - bit, to - i + 1));
            const quint64 ones = n == 64 ? ~quint64(0) : ((quint64(1) << n) - 1);
            words[std::size_t(i >> 6)] |= ones << bit;
            i += n;
        }
    }

private:
    std::vector<quint64> words;
};

} // namespace

QImage spacingCapture(const QImage &capture)
{
    QImage converted;
    return readable(capture, converted);
}

std::optional<Spans> spansAt(const QImage &capture, QPoint p, int tolerance)
{
    QImage converted;
    const QImage &img = readable(capture, converted);
    if (!img.rect().contains(p))
        return std::nullopt;

    const QRgb *line = row(img, p.y());
    const Similar similar(line[p.x()], tolerance);
    Spans s;
    s.start = p;

    int x = p.x();
    while (x > 0 && similar(line[x - 1]))
        --x;
    s.left = x;
    x = p.x();
    const int lastX = img.width() - 1;
    while (x < lastX && similar(line[x + 1]))
        ++x;
    s.right = x;

    // The column, one pixel per line: the stride is the line's length in bytes, which may be more
    // than the width's.
    const uchar *column = img.constBits() + qsizetype(p.x()) * qsizetype(sizeof(QRgb));
    const qsizetype stride = img.bytesPerLine();
    const auto at = [&](int y) { return *reinterpret_cast<const QRgb *>(column + qsizetype(y) * stride); };
    int y = p.y();
    while (y > 0 && similar(at(y - 1)))
        --y;
    s.top = y;
    y = p.y();
    const int lastY = img.height() - 1;
    while (y < lastY && similar(at(y + 1)))
        ++y;
    s.bottom = y;
    return s;
}

QRect regionAt(const QImage &capture, QPoint p, int tolerance)
{
    QImage converted;
    const QImage &img = readable(capture, converted);
    if (!img.rect().contains(p))
        return {};

    const int w = img.width(), h = img.height();
    const Similar similar(row(img, p.y())[p.x()], tolerance);
    Mask filled(qsizetype(w) * h);
    int minX = p.x(), maxX = p.x(), minY = p.y(), maxY = p.y();

    // Scanline fill: each seed is a similar pixel; its whole run on the row is filled at once, and
    // one seed is left for every run of similar pixels that touches it on the rows above and below.
    struct Seed {
        int x, y;
    };
    std::vector<Seed> seeds{{p.x(), p.y()}};
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        const qsizetype base = qsizetype(seed.y) * w;
        if (filled.test(base + seed.x))
            continue;
        const QRgb *line = row(img, seed.y);
        // A run filled earlier would have reached this one had they touched, so the run stops at
        // dissimilar pixels only.
        int l = seed.x, r = seed.x;
        while (l > 0 && similar(line[l - 1]))
            --l;
        while (r < w - 1 && similar(line[r + 1]))
            ++r;
        filled.setRun(base + l, base + r);
        minX = std::min(minX, l);
        maxX = std::max(maxX, r);
        minY = std::min(minY, seed.y);
        maxY = std::max(maxY, seed.y);

        for (const int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < 0 || ny >= h)
                continue;
            const QRgb *next = row(img, ny);
            const qsizetype nextBase = qsizetype(ny) * w;
            bool inRun = false;
            for (int x = l; x <= r; ++x) {
                // The row the run was reached from is mostly filled already: skip it a word at a time.
                if (x + 63 <= r && filled.wholeWordAt(nextBase + x)) {
                    x += 63;
                    inRun = false;
                    continue;
                }
                const bool open = !filled.test(nextBase + x) && similar(next[x]);
                if (open && !inRun)
                    seeds.push_back({x, ny});
                inRun = open;
            }
        }
    }
    return QRect(QPoint(minX, minY), QPoint(maxX, maxY));
}

} // namespace Veil
