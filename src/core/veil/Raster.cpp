// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/Raster.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace Veil {

namespace {

qint64 floorDiv(qint64 num, qint64 den) // den > 0
{
    return num >= 0 ? num / den : -((-num + den - 1) / den);
}

} // namespace

QList<QRect> lineRuns(QPoint from, QPoint to)
{
    const bool xMajor = std::abs(to.x() - from.x()) >= std::abs(to.y() - from.y());
    // Walk along the major axis; a = major, b = minor coordinate.
    const qint64 a0 = xMajor ? from.x() : from.y(), b0 = xMajor ? from.y() : from.x();
    const qint64 da = (xMajor ? to.x() : to.y()) - a0, db = (xMajor ? to.y() : to.x()) - b0;
    const qint64 n = std::abs(da), step = da < 0 ? -1 : 1;

    // One run per minor coordinate, written through a pointer: this runs at every paint pass.
    QList<QRect> runs(std::abs(db) + 1);
    QRect *out = runs.data();
    auto add = [&](qint64 aFirst, qint64 aLast, qint64 b) {
        const int lo = int(std::min(aFirst, aLast)), len = int(std::abs(aLast - aFirst)) + 1;
        *out++ = xMajor ? QRect(lo, int(b), len, 1) : QRect(int(b), lo, 1, len);
    };
    qint64 runStart = a0, runB = b0;
    for (qint64 i = 1; i <= n; ++i) {
        // floor(b0 + i*db/n + 1/2), exactly
        const qint64 b = floorDiv(2 * (b0 * n + i * db) + n, 2 * n);
        const qint64 a = a0 + i * step;
        if (b != runB) {
            add(runStart, a - step, runB);
            runStart = a;
            runB = b;
        }
    }
    add(runStart, a0 + n * step, runB);
    return runs;
}

// Traces the upper left quarter from the top middle to the left middle, one pixel per step,
// each time taking whichever of the two pixels a thin curve may go to next lies on the
// ellipse's side of the point midway between them; the other quarters are mirror images.
// Coordinates are doubled and centred on the box, so that even sizes, whose centre falls
// between pixels, stay exact integers.
QList<QRect> ovalOutlineRuns(const QRect &box)
{
    QList<QRect> runs;
    if (box.isEmpty())
        return runs;
    const qint64 A = box.width() - 1, B = box.height() - 1;
    if (A <= 1 || B <= 1) {
        runs.append(box);
        return runs;
    }

    // Inside the ellipse where B²u² + A²v² < A²B².
    const qint64 A2 = A * A, B2 = B * B, A2B2 = A2 * B2;

    // The quarter's rows, top down: row k is v = 2k - B, from leftU[k] to rightU[k].
    const int rows = int(B / 2) + 1;
    std::vector<qint64> leftU(rows), rightU(rows);

    const qint64 uEnd = -A, vEnd = -(B % 2);
    qint64 u = -(A % 2), v = -B;
    int k = 0;
    leftU[0] = rightU[0] = u;
    while (u != uEnd || v != vEnd) {
        qint64 nu = u - 2, nv = v + 2; // diagonal
        if (u == uEnd) {
            nu = u;
        } else if (v == vEnd) {
            nv = v;
        } else if (-v * A2 >= -u * B2) {
            // Flat part (normal mostly vertical): left, unless the curve passes inside the
            // point between left and diagonal.
            const qint64 mu = u - 2, mv = v + 1;
            if (B2 * mu * mu + A2 * mv * mv < A2B2)
                nv = v;
        } else {
            // Steep part: down, unless the curve passes outside the point between down and
            // diagonal.
            const qint64 mu = u - 1, mv = v + 2;
            if (B2 * mu * mu + A2 * mv * mv >= A2B2)
                nu = u;
        }
        if (nv != v)
            rightU[++k] = nu;
        leftU[k] = nu;
        u = nu;
        v = nv;
    }

    // Back to pixels, upper rows top down then lower rows top down, so that the runs come in
    // the image's memory order. Written through a pointer: this runs at every paint pass.
    const int sumX = box.left() + box.right();
    runs.resize(4 * rows);
    QRect *out = runs.data();
    auto addRow = [&](int row, int y) {
        const int x0 = int(leftU[row] + sumX) / 2, x1 = int(rightU[row] + sumX) / 2;
        if (sumX - x1 > x1) {
            *out++ = QRect(x0, y, x1 - x0 + 1, 1);
            *out++ = QRect(sumX - x1, y, x1 - x0 + 1, 1);
        } else { // the two sides meet: one run across the middle
            *out++ = QRect(x0, y, sumX - 2 * x0 + 1, 1);
        }
    };
    const int top = box.top(), bottom = box.bottom();
    for (int row = 0; row < rows; ++row)
        addRow(row, top + row);
    for (int row = rows - 1; row >= 0; --row) {
        if (bottom - row != top + row) // the middle row of an odd height is already there
            addRow(row, bottom - row);
    }
    runs.resize(out - runs.data());
    return runs;
}

} // namespace Veil
