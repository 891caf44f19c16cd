// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace Veil {

namespace {

const QChar DegreeSign(0x00B0);
// Exactly 180/pi: equal sides must give 45.0, which truncation keeps at 45.
constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;

qint16 wrap16(int v) { return static_cast<qint16>(v); }

QString pairText(const QString &a, const QString &b) { return a + QStringLiteral(", ") + b; }

int angleDegrees(const ShapeState &s)
{
    int angle;
    if (s.MemDrCarre) {
        angle = 45;
    } else if (s.RectW == 1) {
        angle = 90;
    } else {
        const double a = std::atan(double(s.RectH) / double(s.RectW)) * DegreesPerRadian;
        // A box of no size (a move right after an erase) gives 0/0; casting NaN is undefined.
        angle = std::isnan(a) ? 0 : static_cast<int>(a);
    }
    if (!s.SignPlusX)
        angle = 180 - angle;
    if (s.SignPlusY)
        angle = -angle; // an int: zero stays "0", never "-0"
    return angle;
}

} // namespace

QString formatNumber(qint64 n) { return QString::number(n); }

void erasePass(ShapeState &s) { s.RectW = s.RectH = s.RectL = s.RectT = s.RayonW = s.RayonH = 0; }

void moveStep(ShapeState &s, qint16 &MemX, qint16 &MemY, qint16 X, qint16 Y)
{
    // The dragged corner's own pixel (the last one of the box on that side) comes to the
    // pointer, so that from then on the box follows the pointer without a jump.
    const int dx = X - (s.SignPlusX ? s.RectL + s.RectW - 1 : s.RectL);
    const int dy = Y - (s.SignPlusY ? s.RectT + s.RectH - 1 : s.RectT);
    MemX = wrap16(MemX + dx);
    MemY = wrap16(MemY + dy);
    s.RectL = wrap16(s.RectL + dx);
    s.RectT = wrap16(s.RectT + dy);
}

void sizingStep(ShapeState &s, qint16 MemX, qint16 MemY, const PaintRequest &r)
{
    const int X = r.P_Xnbre, Y = r.P_Ynbre;
    s.MemDrCentre = r.P_DrapCentre;
    s.MemDrCarre = r.P_DrapCarre;
    s.MemDrOval = r.P_DrapOval;
    s.SignPlusX = MemX < X;
    s.SignPlusY = MemY < Y;

    if (s.MemDrCentre) {
        int rw = std::abs(X - MemX), rh = std::abs(Y - MemY);
        if (s.MemDrCarre)
            rw = rh = std::min(rw, rh);
        s.RayonW = wrap16(rw);
        s.RayonH = wrap16(rh);
        s.RectL = wrap16(MemX - rw);
        s.RectT = wrap16(MemY - rh);
        s.RectW = wrap16(2 * rw + 1);
        s.RectH = wrap16(2 * rh + 1);
        return;
    }

    int w = std::abs(X - MemX) + 1, h = std::abs(Y - MemY) + 1;
    if (s.MemDrCarre) {
        w = h = std::min(w, h);
        s.RectL = wrap16(s.SignPlusX ? MemX : MemX + 1 - w);
        s.RectT = wrap16(s.SignPlusY ? MemY : MemY + 1 - h);
    } else {
        s.RectL = wrap16(std::min(X, int(MemX)));
        s.RectT = wrap16(std::min(Y, int(MemY)));
    }
    s.RectW = wrap16(w);
    s.RectH = wrap16(h);
}

Readouts readouts(const ShapeState &s)
{
    // 64 bits: two sides of -32768 would overflow the sum of squares in 32.
    const qint64 squares = qint64(s.RectW) * s.RectW + qint64(s.RectH) * s.RectH;
    const qint64 diagonal = std::llround(std::sqrt(double(squares)));
    return {pairText(formatNumber(s.RectW), formatNumber(s.RectH)), formatNumber(diagonal),
            formatNumber(angleDegrees(s)) + DegreeSign};
}

Readouts readouts(const ShapeState &s, const LengthFormat &format)
{
    const qreal w = s.RectW, h = s.RectH;
    return {formatPair(s.RectW, s.RectH, format), formatDistance(std::sqrt(w * w + h * h), format),
            formatNumber(angleDegrees(s)) + DegreeSign};
}

Readouts waitingReadouts(const QString &waiting) { return {pairText(waiting, waiting), waiting, waiting + DegreeSign}; }

} // namespace Veil
