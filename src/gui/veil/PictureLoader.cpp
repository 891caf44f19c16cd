#include "gui/veil/PictureLoader.h"

#include "plugininterfaces/PdfRenderer.h"
#include "gui/platform/Plugins.h"

#include <QFile>
#include <QImageReader>

namespace {
bool looksLikePdf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

// Loaded at the first PDF and kept for the rest of the run.
PdfRenderer *pdfRenderer()
{
    return qobject_cast<PdfRenderer *>(platform::programPlugin(QStringLiteral(VEILOMETER_PDF_PLUGIN_FILE)));
}

LoadedPicture loadPdf(const QString &path)
{
    PdfRenderer *renderer = pdfRenderer();
    if (!renderer)
        return {};
    QImage page = renderer->firstPage(path);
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
