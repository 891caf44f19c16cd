// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/util/FileElement.h"

#include <QImage>
#include <QObject>
#include <QPointer>

class PictureDecode;

// The picture laid into the veil: decoded off the GUI thread, then shown at its own size.
class VeilPicture : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    const QImage &image() const { return m_image; }
    // A picture is being decoded; settled says when it is over.
    bool loading() const { return !m_decode.isNull(); }
    // Lays file in once it is decoded (remember: the panel keeps it for the settings), or beeps
    // when it cannot be shown; removes it. Either drops a decode still running.
    void load(const FileElement &file, bool remember);
    void remove();

signals:
    void changed();                           // the image to paint is another
    void remembered(const FileElement &file); // a picture to remember was laid in
    void removed();
    void settled(bool shown);

private:
    QImage m_image;
    QPointer<PictureDecode> m_decode; // the picture on its way, a child of this
};
