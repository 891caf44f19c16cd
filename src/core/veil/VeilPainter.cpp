// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/VeilPainter.h"

#include <QPainter>
#include <QRegion>

namespace Veil {

namespace {

bool everyPixelOpaque(const QImage &argb32)
{
    for (int y = 0; y < argb32.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb32.constScanLine(y));
        for (int x = 0; x < argb32.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return false;
        }
    }
    return true;
}

} // namespace

QImage prepareBackdrop(const QImage &picture)
{
    if (picture.isNull())
        return {};
    QImage image;
    if (!picture.hasAlphaChannel()) {
        image = picture.convertToFormat(QImage::Format_RGB32);
    } else {
        image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        if (everyPixelOpaque(image))
            image = image.convertToFormat(QImage::Format_RGB32);
    }
    image.setDevicePixelRatio(1.0);
    return image;
}

void paintBackground(QPainter &p, const QRect &rect, const QColor &background, const QImage &backdrop, int sheetAlpha)
{
    if (rect.isEmpty())
        return;
    const QRect picture = backdrop.isNull() ? QRect() : QRect(QPoint(0, 0), backdrop.size()).intersected(rect);

    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (picture.isEmpty()) {
        p.fillRect(rect, background);
    } else if (backdrop.hasAlphaChannel()) {
        p.fillRect(rect, background);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawImage(picture, backdrop, picture);
    } else {
        // An opaque picture hides the colour: fill only around it, then copy it.
        for (const QRect &r : QRegion(rect).subtracted(picture))
            p.fillRect(r, background);
        p.drawImage(picture, backdrop, picture);
    }
    if (sheetAlpha < 255) {
        // One pass over the opaque sheet: colour and picture fade together, exactly as blended.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(rect, QColor(0, 0, 0, qBound(0, sheetAlpha, 255)));
    }
    p.restore();
}

int alphaForPercent(int percent) { return qBound(0, (qBound(0, percent, 100) * 255 + 50) / 100, 255); }

void renderVeil(QPainter &p, const QRegion &area, const QColor &background, const QImage &backdrop,
                const QList<DrawOp> &ops, int sheetAlpha)
{
    // Rect by rect: the picture is copied for the damaged boxes only, not for their bounds.
    for (const QRect &r : area)
        paintBackground(p, r, background, backdrop, sheetAlpha);
    executeOps(p, ops);
}

} // namespace Veil
