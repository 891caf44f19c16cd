// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QSize>
#include <QtPlugin>

class QIODevice;

// What the PDF plugin gives the picture loader. QtPdf lives only in the plugin, so that a run
// that never opens a PDF never loads it.
class PdfRenderer {
public:
    virtual ~PdfRenderer() = default;
    // The first page at one point a pixel (72 dpi), only its top-left part up to bound: a page
    // lies unscaled from the veil's corner, so more could never show. file is open for reading,
    // not sequential, and stays open during the call. A null image when the file is no readable
    // PDF, has no page, or bound is empty.
    virtual QImage firstPage(QIODevice *file, QSize bound) = 0;
};

#define PdfRenderer_iid "org.veilometer.PdfRenderer/2.0"
Q_DECLARE_INTERFACE(PdfRenderer, PdfRenderer_iid)
