// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/PictureLoader.h"

#include "shared/RegularFile.h"
#include "core/picture/DecodeBudget.h"
#include "core/veil/PicturePart.h"
#include "gui/platform/services/Plugins.h"
#include "gui/veil/PngTopLeft.h"
#include "plugininterfaces/PdfRenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

// A file whose reads fail once the decode is called off: a decoder in the middle of a picture
// takes that as the end of the file and gives up soon after.
class StoppableFile : public QFile {
public:
    explicit StoppableFile(const std::atomic<bool> *stop) : m_stop(stop) {}

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_stop && m_stop->load(std::memory_order_relaxed))
            return -1;
        return QFile::readData(data, maxSize);
    }

private:
    const std::atomic<bool> *m_stop;
};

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

enum class Kind { Png, Jpeg, Other };

LoadedPicture loadRaster(QFile &file, const QString &path, Kind kind, QSize bound, const std::atomic<bool> *stop)
{
    const bool png = kind == Kind::Png;
    // The name's extension as a first guess, as for a reader given the path: some formats (TGA)
    // cannot be told by their first bytes alone.
    QImageReader reader(&file, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    const QImageIOHandler::Transformations orientation = reader.transformation();
    const QRect part = Veil::storedPartShown(stored, orientation, bound);
    // JPEG is read clipped and PNG row by row; Qt's other readers decode the whole picture.
    const bool clipped = kind == Kind::Jpeg || (png && orientation == QImageIOHandler::TransformationNone);
    if (!clipped && Picture::checkDecodedSize(stored) != Picture::Verdict::Within)
        return {};
    if (stored.isValid() && part.size() != stored) {
        if (part.isEmpty())
            return {};
        // Qt's PNG reader has no clipping: it would decode the whole picture first.
        if (png && orientation == QImageIOHandler::TransformationNone) {
            if (!file.seek(0))
                return {};
            return shown(readPngTopLeft(file, bound, stop));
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

LoadedPicture loadPicture(const QString &path, QSize bound, const std::atomic<bool> *stop)
{
    StoppableFile file(stop);
    if (!RegularFile::openForReading(file, path))
        return {};
    const QByteArray head = file.peek(Picture::HeadBytes);
    if (head.startsWith("%PDF-"))
        return loadPdf(file, bound);
    // Refused before any decoding: a small file may claim a picture whose decoder needs
    // gigabytes, or minutes.
    if (Picture::checkHeader(head, bound) != Picture::Verdict::Within)
        return {};
    const Kind kind = head.startsWith(QByteArrayView("\x89PNG\r\n\x1a\n", 8)) ? Kind::Png
                      : head.startsWith(QByteArrayView("\xff\xd8\xff", 3))    ? Kind::Jpeg
                                                                              : Kind::Other;
    return loadRaster(file, path, kind, bound, stop);
}
