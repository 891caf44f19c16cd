// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "pdfplugin/PdfPlugin.h"

#include <QPdfDocument>
#include <QPdfDocumentRenderOptions>

namespace {

bool everyPixelOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255)
                return false;
    }
    return true;
}

} // namespace

QImage PdfPlugin::firstPage(QIODevice *file, QSize bound)
{
    if (!file || bound.isEmpty())
        return {};
    QPdfDocument document;
    document.load(file);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() < 1)
        return {};
    const QSize page = document.pagePointSize(0).toSize();
    if (page.isEmpty())
        return {};
    // Only the top-left corner is rasterised: a whole page of 30000 points would take gigabytes.
    const QSize shown = page.boundedTo(bound);
    QPdfDocumentRenderOptions options;
    // The page at its own size is scale 1; Qt 6.4 leaves an unset size as (-1, -1) and scales
    // by it.
    options.setScaledSize(page);
    // Qt 6.4 scales the page by the clip's right() - left() over the image's width, one short of
    // its width: a clip one pixel wider and taller keeps one point a pixel.
    options.setScaledClipRect(QRect(0, 0, shown.width() + 1, shown.height() + 1));
    QImage image = document.render(0, shown, options);
    if (image.isNull())
        return {};
    // Handed over in the form the veil paints from, converted in place: a second picture of the
    // screen's size, and its time, are spared.
    if (everyPixelOpaque(image))
        image.reinterpretAsFormat(QImage::Format_RGB32);
    else
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}
