// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/PictureLoader.h"

#include "shared/RegularFile.h"
#include "core/veil/PicturePart.h"
#include "gui/platform/Plugins.h"
#include "gui/veil/PngTopLeft.h"
#include "plugininterfaces/PdfRenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

LoadedPicture shown(const QImage &image)
{
    if (image.isNull())
        return {};
    return {true, image};
}

// Loaded at the first PDF and kept for the rest of the run.
PdfRenderer *pdfRenderer()
{
    return qobject_cast<PdfRenderer *>(platform::programPlugin(QStringLiteral(VEILOMETER_PDF_PLUGIN_FILE)));
}

LoadedPicture loadPdf(QFile &file, QSize bound)
{
    PdfRenderer *renderer = pdfRenderer();
    if (!renderer)
        return {};
    return shown(renderer->firstPage(&file, bound));
}

LoadedPicture loadRaster(QFile &file, const QString &path, bool png, QSize bound)
{
    // The name's extension as a first guess, as for a reader given the path: some formats (TGA)
    // cannot be told by their first bytes alone.
    QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    const QImageIOHandler::Transformations orientation = reader.transformation();
    const QRect part = Veil::storedPartShown(stored, orientation, bound);
    if (stored.isValid() && part.size() != stored) {
        if (part.isEmpty())
            return {};
        // Qt's PNG reader has no clipping: it would decode the whole picture first.
        if (png && orientation == QImageIOHandler::TransformationNone) {
            if (!file.seek(0))
                return {};
            return shown(readPngTopLeft(file, bound));
        }
        // Read clipped where the format allows it (JPEG); the others are read whole and then
        // cut, within Qt's allocation limit.
        reader.setClipRect(part);
    }
    QImage image = reader.read();
    // A reader that could not tell the size beforehand.
    if (image.width() > bound.width() || image.height() > bound.height())
        image = image.copy(QRect(QPoint(0, 0), image.size().boundedTo(bound)));
    return shown(image);
}

} // namespace

LoadedPicture loadPicture(const QString &path, QSize bound)
{
    QFile file;
    if (!RegularFile::openForReading(file, path))
        return {};
    const QByteArray head = file.peek(8);
    if (head.startsWith("%PDF-"))
        return loadPdf(file, bound);
    return loadRaster(file, path, head == QByteArrayView("\x89PNG\r\n\x1a\n"), bound);
}
