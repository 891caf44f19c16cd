#include "veil/PictureLoader.h"

#include <QFile>
#include <QImageReader>
#include <QPdfDocument>

namespace {
bool looksLikePdf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

LoadedPicture loadPdf(const QString &path)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return {};
    // One point a pixel: the page at 72 dpi.
    const QSize size = document.pagePointSize(0).toSize();
    if (size.isEmpty())
        return {};
    QImage page = document.render(0, size);
    if (page.isNull())
        return {};
    return {true, page};
}
} // namespace

LoadedPicture loadPicture(const QString &path)
{
    if (looksLikePdf(path))
        return loadPdf(path);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return {true, image};
}
