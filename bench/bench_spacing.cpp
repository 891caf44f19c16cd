// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The spacing tool's search on a 3840 x 2160 capture: the spans under a pointer (run on every
// pointer move) and the region grown by a double-click. The picture is a mock-up of a desktop
// window: a title bar, a sidebar with a list, cards with lines of small glyph boxes, flat margins
// between them; the centre lies where two gutters between the cards cross, so its spans run far.

#include "core/veil/EdgeFinder.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

const QColor Page(246, 246, 248);

QImage mockup(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Page);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(0, 0, size.width(), 120, QColor(40, 44, 52));
    p.fillRect(0, 120, 560, size.height() - 120, QColor(232, 234, 238));
    for (int y = 160; y < size.height() - 80; y += 72)
        p.fillRect(40, y, 480, 48, QColor(222, 224, 230));

    // Two columns of cards in rows; the gutters between them cross at the centre of the page.
    QRandomGenerator random(3840);
    p.setPen(QColor(214, 214, 220));
    const int gutter = 120, cardW = 1180, cardH = 400, pitch = cardH + gutter;
    const int firstTop = size.height() / 2 + gutter / 2 - pitch * ((size.height() / 2 - 120) / pitch);
    for (int top = firstTop; top + cardH < size.height(); top += pitch) {
        if (top < 120 + 40)
            continue;
        for (const int left : {size.width() / 2 - gutter / 2 - cardW, size.width() / 2 + gutter / 2}) {
            const QRectF card(left, top, cardW, cardH);
            p.setBrush(Qt::white);
            p.drawRoundedRect(card, 16, 16);
            for (qreal y = card.top() + 40; y < card.bottom() - 40; y += 36) {
                for (qreal x = card.left() + 40; x < card.right() - 120; x += 14 + random.bounded(10)) {
                    const int grey = 30 + random.bounded(90);
                    p.fillRect(QRectF(x + 0.5, y, 8 + random.bounded(4), 18), QColor(grey, grey, grey));
                }
            }
        }
    }
    return img;
}

double micros(const std::function<void()> &f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

volatile int sink;

// Microseconds a call, the median of rounds of calls; the first rounds warm the caches.
double perCall(int rounds, int callsPerRound, const std::function<int(int)> &call)
{
    std::vector<double> times;
    for (int r = 0; r < rounds + 3; ++r) {
        int acc = 0;
        const double t = micros([&] {
            for (int i = 0; i < callsPerRound; ++i)
                acc += call(i);
        });
        sink = acc;
        if (r >= 3)
            times.push_back(t / callsPerRound);
    }
    return median(times);
}

} // namespace

int main()
{
    const QSize size(3840, 2160);
    const QImage page = mockup(size);
    QImage flat(size, QImage::Format_RGB32);
    flat.fill(Page);
    const QPoint centre(size.width() / 2, size.height() / 2);
    const int tolerance = Veil::DefaultSpacingTolerance;

    const std::optional<Veil::Spans> atCentre = Veil::spansAt(page, centre, tolerance);
    const QRect margins = Veil::regionAt(page, centre, tolerance);
    std::printf("mock-up %dx%d: spans at the centre %d x %d, its flat margins' box %d x %d\n", size.width(),
                size.height(), atCentre->width(), atCentre->height(), margins.width(), margins.height());

    const auto spans = [&](const QImage &img, QPoint p) {
        const std::optional<Veil::Spans> s = Veil::spansAt(img, p, tolerance);
        return s->width() + s->height();
    };
    const double centreUs = perCall(50, 2000, [&](int) { return spans(page, centre); });
    // A pointer moving over the margin near the centre: a new column, so new cache lines, each call.
    const double movingUs =
        perCall(50, 2000, [&](int i) { return spans(page, centre + QPoint(16 * (i % 50) - 400, i % 40 - 20)); });
    const double flatUs = perCall(50, 500, [&](int i) { return spans(flat, centre + QPoint(16 * (i % 50), 0)); });
    const double marginsMs =
        perCall(10, 1, [&](int) { return Veil::regionAt(page, centre, tolerance).width(); }) / 1000;
    const double flatRegionMs =
        perCall(10, 1, [&](int) { return Veil::regionAt(flat, centre, tolerance).width(); }) / 1000;
    const QImage packed = page.convertToFormat(QImage::Format_RGB888);
    const double convertMs = perCall(10, 1, [&](int) { return Veil::spacingCapture(packed).width(); }) / 1000;

    std::printf("%-44s %10s\n", "spacing search", "per call");
    std::printf("%-44s %7.1f us\n", "spans at the centre", centreUs);
    std::printf("%-44s %7.1f us\n", "spans, pointer moving near the centre", movingUs);
    std::printf("%-44s %7.1f us\n", "spans on a flat picture (whole row, column)", flatUs);
    std::printf("%-44s %7.2f ms\n", "region of the margins around the cards", marginsMs);
    std::printf("%-44s %7.2f ms\n", "region of a flat picture", flatRegionMs);
    std::printf("%-44s %7.2f ms\n", "capture converted once from RGB888", convertMs);
    std::printf("spacing/scan %dx%d: %.3f ms\n", size.width(), size.height(), centreUs / 1000);
    std::printf("spacing/scan moving %dx%d: %.3f ms\n", size.width(), size.height(), movingUs / 1000);
    std::printf("spacing/region %dx%d: %.2f ms\n", size.width(), size.height(), marginsMs);
    return 0;
}
