// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/PictureDecode.h"

#include "core/veil/VeilPainter.h"

#include <QtConcurrent>

PictureDecode::PictureDecode(const QString &path, QSize bound, QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<LoadedPicture>::finished, this, [this] { emit finished(m_watcher.result()); });
    // The worker holds its own share of the flag: this object may be gone before it ends.
    m_watcher.setFuture(QtConcurrent::run([path, bound, stop = m_stop] {
        LoadedPicture picture = loadPicture(path, bound, stop.get());
        if (stop->load())
            return LoadedPicture();
        // Converted here too: the veil paints from it as it comes.
        picture.image = Veil::prepareBackdrop(picture.image);
        return picture;
    }));
}

PictureDecode::~PictureDecode() { m_stop->store(true); }
