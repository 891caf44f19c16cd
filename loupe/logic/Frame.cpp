// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logic/Frame.h"

#include "logic/Zoom.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace loupe {

namespace {

// Rec. 601 luma weights in thousandths, compared with mid-grey. For example, pure green (0,255,0)
// gives 149685, which is at least 128000, so it is light. Pure red (255,0,0) gives 76245, so it is
// dark.
bool isLight(QRgb c) { return qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114 >= 128 * 1000; }

// The view column (or row) index of every screen pixel would need a division per pixel; a
// table per frame keeps the inner loop to one lookup.
std::vector<int> sourceIndex(int viewLength, int cellStart, int centre, int zoom, int captureStart, int captureLength)
{
    std::vector<int> index(static_cast<std::size_t>(viewLength));
    for (int v = 0; v < viewLength; ++v) {
        const int offset = v - cellStart;
        // Floor division, because C++ truncates toward zero. With zoom 8 and offset -1 this gives
        // -((1 + 7) / 8) = -1, the cell to the left; truncation would wrongly give 0, the centre
        // cell.
        const int cells = offset >= 0 ? offset / zoom : -((-offset + zoom - 1) / zoom);
        const int s = centre + cells - captureStart;
        // -1 marks a view pixel whose cell has no captured pixel, and it is painted Outside.
        index[std::size_t(v)] = (s >= 0 && s < captureLength) ? s : -1;
    }
    return index;
}

// The double modulo keeps the remainder non-negative left of or above the centre cell. For
// example, v 3, cellStart 11 and zoom 8 give (-8 % 8 + 8) % 8 = 0, so v lies on a grid line.
bool onGrid(int v, int cellStart, int zoom) { return ((v - cellStart) % zoom + zoom) % zoom == 0; }

const int StatusPadding = 3;

} // namespace

QRgb gridColour(QRgb c)
{
    if (isLight(c))
        return qRgb(qRed(c) * 2 / 3, qGreen(c) * 2 / 3, qBlue(c) * 2 / 3);
    // A dark colour moves a third of the way to 255 in each channel. For example, (30,30,30)
    // becomes (105,105,105).
    return qRgb(qRed(c) + (255 - qRed(c)) / 3, qGreen(c) + (255 - qGreen(c)) / 3, qBlue(c) + (255 - qBlue(c)) / 3);
}

QRgb outlineColour(QRgb cell) { return isLight(cell) ? qRgb(0, 0, 0) : qRgb(255, 255, 255); }

void paintCells(QImage &target, const Layout &layout, const QImage &capture, QPoint captureOrigin)
{
    // Clamping to target keeps the writes in bounds when target is smaller than the view, and the
    // index tables are built for this clamped size.
    const int width = std::min(layout.view.width(), target.width());
    const int height = std::min(layout.view.height(), target.height());
    const int zoom = layout.zoom;
    // Converting to 32-bit formats lets each scan line be read directly as QRgb values.
    const QImage source = capture.format() == QImage::Format_RGB32 || capture.format() == QImage::Format_ARGB32
                              ? capture
                              : capture.convertToFormat(QImage::Format_RGB32);
    const auto columns =
        sourceIndex(width, layout.centreCell.x(), layout.centre.x(), zoom, captureOrigin.x(), source.width());
    const auto rows =
        sourceIndex(height, layout.centreCell.y(), layout.centre.y(), zoom, captureOrigin.y(), source.height());
    const bool grid = zoom >= GridFromZoom;

    for (int y = 0; y < height; ++y) {
        auto *out = reinterpret_cast<QRgb *>(target.scanLine(y));
        const int sy = rows[std::size_t(y)];
        if (sy < 0) {
            std::fill(out, out + width, Outside);
        } else {
            const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(sy));
            for (int x = 0; x < width; ++x) {
                const int sx = columns[std::size_t(x)];
                // Forcing full alpha makes an ARGB32 capture paint opaque cells.
                out[x] = sx < 0 ? Outside : (in[sx] | 0xff000000);
            }
        }
        if (!grid)
            continue;
        // A row on a cell's first line is grid all the way across; other rows get grid only in
        // each cell's first column.
        if (onGrid(y, layout.centreCell.y(), zoom)) {
            for (int x = 0; x < width; ++x)
                out[x] = gridColour(out[x]);
        } else {
            // The first grid column is centreCell.x modulo zoom, made non-negative. For example,
            // 116 with zoom 8 gives 4, then 12, 20, and so on.
            for (int x = ((layout.centreCell.x() % zoom) + zoom) % zoom; x < width; x += zoom)
                out[x] = gridColour(out[x]);
        }
    }

    // The outline: the grid lines around the centre cell, one pixel past it on the right and
    // below (where the next cells' lines are).
    const QPoint c = layout.centreCell;
    // The outline's contrast follows the centre pixel's own captured colour, or Outside when it
    // was not captured.
    const QRgb centreColour = [&] {
        const QPoint p = layout.centre - captureOrigin;
        return source.rect().contains(p) ? source.pixel(p) : Outside;
    }();
    const QRgb ring = outlineColour(centreColour);
    // Clips the outline to the painted area, since the centre cell can lie partly outside a small
    // view.
    const auto put = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            reinterpret_cast<QRgb *>(target.scanLine(y))[x] = ring;
    };
    // i runs to zoom inclusive, so each side spans zoom + 1 pixels and meets the next cells' grid
    // lines at the far corner.
    for (int i = 0; i <= zoom; ++i) {
        put(c.x() + i, c.y());
        put(c.x() + i, c.y() + zoom);
        put(c.x(), c.y() + i);
        put(c.x() + zoom, c.y() + i);
    }
}

int statusHeight() { return QFontMetrics(QGuiApplication::font()).height() + 2 * StatusPadding; }

// Matches the text area in paintStatus: StatusPadding + 1 on the left and StatusPadding on the
// right. The result never goes below 0 for a narrow band.
int statusTextWidth(int bandWidth) { return std::max(0, bandWidth - 2 * StatusPadding - 1); }

void paintStatus(QImage &target, int viewHeight, const QString &text, bool frozen)
{
    QPainter p(&target);
    // The band runs from viewHeight down to the bottom of target.
    paintStatus(p, QRect(0, viewHeight, target.width(), target.height() - viewHeight), text, frozen);
}

void paintStatus(QPainter &p, const QRect &band, const QString &text, bool frozen)
{
    p.fillRect(band, frozen ? QColor(200, 222, 250) : QColor(240, 240, 240));
    p.setPen(QColor(180, 180, 180));
    // A grey line separates the band from the view, and the text area below starts one pixel under
    // it.
    p.drawLine(band.topLeft(), band.topRight());
    p.setPen(Qt::black);
    p.setFont(QGuiApplication::font());
    const QRect textArea = band.adjusted(StatusPadding + 1, 1, -StatusPadding, 0);
    p.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft, text);
}

} // namespace loupe
