// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "plugininterfaces/PdfRenderer.h"

#include <QObject>

// The plugin's instance, which renders a PDF's first page through QtPdf.
class PdfPlugin : public QObject, public PdfRenderer {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PdfRenderer_iid)
    Q_INTERFACES(PdfRenderer)

public:
    // Returns the page's top-left part up to bound, or a null image.
    QImage firstPage(QIODevice *file, QSize bound) override;
};
