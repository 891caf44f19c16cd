#include "pdfplugin/PdfPlugin.h"

#include <QPdfDocument>

QImage PdfPlugin::firstPage(const QString &path)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 1)
        return {};
    const QSize size = document.pagePointSize(0).toSize();
    if (size.isEmpty())
        return {};
    return document.render(0, size);
}
