#include "veil/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

    QList<QRect> runs;
    auto add = [&](qint64 aFirst, qint64 aLast, qint64 b) {
        const int lo = int(std::min(aFirst, aLast)), len = int(std::abs(aLast - aFirst)) + 1;
        runs.append(xMajor ? QRect(lo, int(b), len, 1) : QRect(int(b), lo, 1, len));
    };
    if (n == 0) {
        add(a0, a0, b0);
        return runs;
    }
    qint64 runStart = a0, runB = b0;
    for (qint64 i = 0; i <= n; ++i) {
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
// each time taking the nearer to the ellipse of the two pixels a thin curve may go to next;
// the other quarters are its mirror images. Coordinates are doubled and centred on the box, so
// that even sizes, whose centre falls between pixels, stay exact.
QList<QRect> ovalOutlineRuns(const QRect &box)
{
    QList<QRect> runs;
    if (box.isEmpty())
        return runs;
    const int A = box.width() - 1, B = box.height() - 1;
    if (A <= 1 || B <= 1) {
        runs.append(box);
        return runs;
    }

    // Distance to the ellipse, to first order: |f| / |grad f|. Compared squared, without roots.
    const double ia = 1.0 / (double(A) * A), ib = 1.0 / (double(B) * B);
    struct Distance { double f2, g2; };
    auto distance = [&](int u, int v) {
        const double f = u * double(u) * ia + v * double(v) * ib - 1.0;
        const double gu = u * ia, gv = v * ib;
        return Distance{f * f, gu * gu + gv * gv};
    };
    auto nearer = [](Distance a, Distance b) { return a.f2 * b.g2 < b.f2 * a.g2; };

    // The quarter's rows, top down: on row v, the pixels from left to right (doubled units).
    struct Row { int v, left, right; };
    QList<Row> quarter;
    quarter.reserve((A + B) / 2 + 1);

    const int uEnd = -A, vEnd = -(B % 2);
    int u = -(A % 2), v = -B;
    Row row{v, u, u};
    while (u != uEnd || v != vEnd) {
        int nu = u - 2, nv = v + 2; // diagonal
        if (u == uEnd) {
            nu = u;
        } else if (v == vEnd) {
            nv = v;
        } else {
            // Flat part (normal mostly vertical): left or diagonal; steep part: down or diagonal.
            const bool flat = std::abs(v) * ib >= std::abs(u) * ia;
            const int su = flat ? u - 2 : u, sv = flat ? v : v + 2;
            if (nearer(distance(su, sv), distance(nu, nv))) {
                nu = su;
                nv = sv;
            }
        }
        if (nv != v) {
            quarter.append(row);
            row = {nv, nu, nu};
        } else {
            row.left = nu;
        }
        u = nu;
        v = nv;
    }
    quarter.append(row);

    // Back to pixels, upper rows top down then lower rows top down, so that the runs come in
    // the image's memory order.
    const int sumX = box.left() + box.right(), sumY = box.top() + box.bottom();
    runs.reserve(4 * quarter.size());
    auto addRow = [&](const Row &r, int y) {
        const int x0 = (r.left + sumX) / 2, x1 = (r.right + sumX) / 2;
        if (sumX - x1 > x1) {
            runs.append(QRect(x0, y, x1 - x0 + 1, 1));
            runs.append(QRect(sumX - x1, y, x1 - x0 + 1, 1));
        } else { // the two sides meet: one run across the middle
            runs.append(QRect(x0, y, sumX - 2 * x0 + 1, 1));
        }
    };
    for (const Row &r : quarter)
        addRow(r, (r.v + sumY) / 2);
    for (auto r = quarter.crbegin(); r != quarter.crend(); ++r) {
        const int y = sumY - (r->v + sumY) / 2;
        if (y != (r->v + sumY) / 2) // the middle row of an odd height is already there
            addRow(*r, y);
    }
    return runs;
}

} // namespace Veil
