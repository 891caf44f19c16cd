// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One paint pass of the veil (background colour, full-size picture, shape) against the floor
// of any such pass: filling a bare image and copying the same picture into it.

#include "core/veil/Measurement.h"
#include "core/veil/VeilPainter.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QColor Background(236, 236, 236);

QImage picture(QSize size)
{
    QImage img(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    return img;
}

// The ops of a pass in the middle of a drag: the new shape.
QList<DrawOp> dragOps(QSize size, bool oval)
{
    Measurement m;
    m.MemX = qint16(size.width() / 8);
    m.MemY = qint16(size.height() / 8);
    PaintRequest r;
    r.P_DrapQueEff = false;
    r.P_DrapOval = oval;
    r.P_Xnbre = qint16(size.width() * 7 / 8 - 9);
    r.P_Ynbre = qint16(size.height() * 7 / 8 - 5);
    m = Veil::step(m, r);
    r.P_Xnbre = qint16(size.width() * 7 / 8);
    r.P_Ynbre = qint16(size.height() * 7 / 8);
    return Veil::step(m, r).drawing(Veil::fixedInk(Veil::ShapeColour::Magenta), {}, {}, QRect(QPoint(0, 0), size));
}

double millis(const std::function<void()> &f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Row {
    QSize size;
    double floor, rect, oval;
};

Row measure(QSize size, int runs)
{
    const QImage backdrop = Veil::prepareBackdrop(picture(size));
    const QList<DrawOp> rectOps = dragOps(size, false), ovalOps = dragOps(size, true);
    QImage target(size, QImage::Format_ARGB32_Premultiplied);

    const auto floorPass = [&] {
        target.fill(Background);
        QPainter p(&target);
        p.drawImage(0, 0, backdrop);
    };
    const auto paintPass = [&](const QList<DrawOp> &ops) {
        return [&] {
            QPainter p(&target);
            Veil::renderVeil(p, target.rect(), Background, backdrop, ops);
        };
    };

    std::vector<double> floors, rects, ovals;
    for (int i = 0; i < runs + 5; ++i) { // the first five warm the caches and are dropped
        const double f = millis(floorPass), r = millis(paintPass(rectOps)), o = millis(paintPass(ovalOps));
        if (i >= 5) {
            floors.push_back(f);
            rects.push_back(r);
            ovals.push_back(o);
        }
    }
    return {size, median(floors), median(rects), median(ovals)};
}

} // namespace

int main()
{
    const Row rows[] = {measure({1920, 1080}, 200), measure({3840, 2160}, 80)};

    std::printf("%-10s %9s %15s %15s\n", "size", "floor ms", "paint ms, rect", "paint ms, oval");
    for (const Row &r : rows) {
        std::printf("%4dx%-5d %9.3f %15.3f %15.3f\n", r.size.width(), r.size.height(), r.floor, r.rect, r.oval);
    }
    // The slower of the two shapes counts.
    for (const Row &r : rows) {
        std::printf("paint/floor %dx%d: %.2f\n", r.size.width(), r.size.height(), std::max(r.rect, r.oval) / r.floor);
    }
    return 0;
}
