// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/ShapeInk.h"

#include <cmath>
#include <limits>

namespace Veil {

namespace {

struct Named {
    ShapeColour colour;
    const char *key;
};

// One table gives the menu order, the stored words and the tie order of contrastingInk; its first
// entry is also the fallback word for a colour not found.
constexpr Named Names[] = {
    {ShapeColour::Magenta, "magenta"}, {ShapeColour::Black, "black"}, {ShapeColour::White, "white"},
    {ShapeColour::Red, "red"},         {ShapeColour::Cyan, "cyan"},   {ShapeColour::Automatic, "automatic"},
};

// Turns an 8-bit sRGB channel into linear light: a straight line near black, a 2.4 power curve
// above it.
double channel(int c)
{
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Relative luminance, weighted towards green: 0 for black, 1 for white.
double luminance(const QColor &c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

} // namespace

QList<ShapeColour> shapeColours()
{
    QList<ShapeColour> all;
    for (const Named &n : Names)
        all.append(n.colour);
    return all;
}

QString shapeColourKey(ShapeColour colour)
{
    for (const Named &n : Names) {
        if (n.colour == colour)
            return QLatin1String(n.key);
    }
    return QLatin1String(Names[0].key);
}

ShapeColour shapeColourFromKey(const QString &key, ShapeColour fallback)
{
    for (const Named &n : Names) {
        // Matched without regard to case, so "Red" and "RED" both give Red.
        if (key.compare(QLatin1String(n.key), Qt::CaseInsensitive) == 0)
            return n.colour;
    }
    return fallback;
}

ShapeInk fixedInk(ShapeColour colour)
{
    // Each guide line is a lighter or darker companion of its outline, told apart where they meet.
    switch (colour) {
    case ShapeColour::Black:
        return {QColor(0, 0, 0), QColor(110, 110, 110), QColor(255, 255, 255), QColor(40, 40, 40)};
    case ShapeColour::White:
        return {QColor(255, 255, 255), QColor(190, 190, 190), QColor(0, 0, 0), QColor(228, 228, 228)};
    case ShapeColour::Red:
        return {QColor(230, 0, 0), QColor(255, 140, 0), QColor(255, 255, 255), QColor(200, 0, 0)};
    case ShapeColour::Cyan:
        return {QColor(0, 255, 255), QColor(0, 140, 255), QColor(0, 0, 0), QColor(0, 220, 220)};
    case ShapeColour::Magenta:
    case ShapeColour::Automatic:
        break;
    }
    // Magenta and Automatic share this ink; any other value not handled above also lands here.
    return {QColor(127, 0, 127), QColor(255, 0, 255), QColor(255, 255, 255), QColor(110, 0, 110)};
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 added to both keeps the ratio finite at black: black on white gives 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ShapeInk contrastingInk(const QList<QRgb> &samples)
{
    ShapeInk best = fixedInk(ShapeColour::Magenta);
    if (samples.isEmpty())
        return best;
    // Below the lowest possible ratio of 1, so the first colour tried is always taken; the strict
    // comparison keeps the earlier colour on a tie.
    double bestWorst = -1;
    for (const Named &n : Names) {
        if (n.colour == ShapeColour::Automatic)
            continue;
        const ShapeInk ink = fixedInk(n.colour);
        double worst = std::numeric_limits<double>::max();
        for (QRgb s : samples)
            worst = std::min(worst, contrastRatio(ink.outline, QColor(s)));
        if (worst > bestWorst) {
            bestWorst = worst;
            best = ink;
        }
    }
    return best;
}

QList<QRgb> outlineSamples(const QRect &box, const QColor &background, const QImage &backdrop)
{
    QList<QRgb> samples;
    if (box.isEmpty())
        return samples;
    // Alpha forced to opaque, so a translucent background counts as solid.
    const QRgb plain = background.rgb() | 0xFF000000;
    const auto at = [&](int x, int y) {
        if (backdrop.isNull() || !backdrop.rect().contains(x, y))
            return plain;
        const QRgb c = backdrop.pixelColor(x, y).rgba();
        const int a = qAlpha(c);
        if (a == 255)
            return c;
        // Over the background colour, as the sheet shows it.
        const auto mix = [&](int p, int b) { return (p * a + b * (255 - a) + 127) / 255; };
        return qRgb(mix(qRed(c), qRed(plain)), mix(qGreen(c), qGreen(plain)), mix(qBlue(c), qBlue(plain)));
    };
    constexpr int PerSide = 16;
    for (int i = 0; i < PerSide; ++i) {
        // Spreads the 16 points from the side's first pixel to its last; 64-bit so the product
        // cannot overflow.
        const int x = box.left() + int(qint64(box.width() - 1) * i / (PerSide - 1));
        const int y = box.top() + int(qint64(box.height() - 1) * i / (PerSide - 1));
        // Four samples per i, 64 in all; corners and, on narrow boxes, repeated points are counted
        // more than once.
        samples << at(x, box.top()) << at(x, box.bottom()) << at(box.left(), y) << at(box.right(), y);
    }
    return samples;
}

} // namespace Veil
