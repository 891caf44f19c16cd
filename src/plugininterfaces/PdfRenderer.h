#pragma once

#include <QImage>
#include <QString>
#include <QtPlugin>

// What the PDF plugin gives the picture loader. QtPdf lives only in the plugin, so that a run
// that never opens a PDF never loads it.
class PdfRenderer
{
public:
    virtual ~PdfRenderer() = default;
    // The first page at one point a pixel (72 dpi); a null image when the file is no readable PDF
    // or has no page.
    virtual QImage firstPage(const QString &path) = 0;
};

#define PdfRenderer_iid "org.veilometer.PdfRenderer/1.0"
Q_DECLARE_INTERFACE(PdfRenderer, PdfRenderer_iid)
