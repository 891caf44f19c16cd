#include "veil/PictureLoader.h"

#include "PdfRenderer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPluginLoader>
#include <QtDebug>

namespace {
bool looksLikePdf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

// Beside the executable (the build tree, a folder copied whole), then the installed library
// folder. Only these: a plugin runs our code, so it never comes from the working folder or
// the environment.
QStringList pluginCandidates()
{
    const QDir appDir(QCoreApplication::applicationDirPath());
    const QString name = QStringLiteral(VEILOMETER_PDF_PLUGIN_FILE);
    return {appDir.filePath(name),
            QDir::cleanPath(appDir.filePath(QStringLiteral(VEILOMETER_PDF_PLUGIN_RELDIR "/") + name))};
}

// Loaded at the first PDF and kept for the rest of the run.
PdfRenderer *pdfRenderer()
{
    static PdfRenderer *renderer = [] () -> PdfRenderer * {
        QStringList errors;
        for (const QString &path : pluginCandidates()) {
            if (!QFile::exists(path))
                continue;
            QPluginLoader loader(path); // the library stays loaded after the loader goes
            if (auto *found = qobject_cast<PdfRenderer *>(loader.instance()))
                return found;
            errors << loader.errorString();
        }
        if (errors.isEmpty())
            errors << pluginCandidates().join(QStringLiteral(", ")) + QStringLiteral(" missing");
        qWarning("PDF plugin not loaded: %s", qPrintable(errors.join(QStringLiteral("; "))));
        return nullptr;
    }();
    return renderer;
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
