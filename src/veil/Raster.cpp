#include "veil/Raster.h"

#include <cmath>
#include <cstdlib>
#include <limits>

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

    const double A2 = double(A) * A, B2 = double(B) * B;
    auto distance = [&](int u, int v) { // first-order distance to the ellipse
        const double f = u * double(u) / A2 + v * double(v) / B2 - 1.0;
        const double gu = 2.0 * u / A2, gv = 2.0 * v / B2;
        const double g = std::sqrt(gu * gu + gv * gv);
        return g > 0 ? std::abs(f) / g : std::numeric_limits<double>::infinity();
    };

    const int uEnd = -A, vEnd = -(B % 2);
    int u = -(A % 2), v = -B;
    // Current run of the quarter: on row v, from u to runRight.
    int runRight = u;
    auto flush = [&](int rowV, int left, int right) {
        // Back to pixels: x = (u + left + right) / 2 with the doubled offset.
        const int x0 = (left + box.left() + box.right()) / 2;
        const int x1 = (right + box.left() + box.right()) / 2;
        const int len = x1 - x0 + 1;
        const int yTop = (rowV + box.top() + box.bottom()) / 2;
        const int yBottom = box.top() + box.bottom() - yTop;
        const int mirrorX0 = box.left() + box.right() - x1;
        for (const int y : {yTop, yBottom}) {
            if (mirrorX0 > x1) {
                runs.append(QRect(x0, y, len, 1));
                runs.append(QRect(mirrorX0, y, len, 1));
            } else { // the two sides meet: one run across the middle
                runs.append(QRect(x0, y, box.left() + box.right() - 2 * x0 + 1, 1));
            }
        }
    };

    while (u != uEnd || v != vEnd) {
        int nu = u, nv = v;
        if (u == uEnd) {
            nv = v + 2;
        } else if (v == vEnd) {
            nu = u - 2;
        } else {
            // Flat part (normal mostly vertical): left or diagonal; steep part: down or diagonal.
            const bool flat = std::abs(v) / B2 >= std::abs(u) / A2;
            const int su = flat ? u - 2 : u, sv = flat ? v : v + 2;
            if (distance(su, sv) < distance(u - 2, v + 2)) {
                nu = su;
                nv = sv;
            } else {
                nu = u - 2;
                nv = v + 2;
            }
        }
        if (nv != v) {
            flush(v, u, runRight);
            runRight = nu;
        }
        u = nu;
        v = nv;
    }
    flush(v, u, runRight);
    return runs;
}

} // namespace Veil
