// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/veil/PictureLoader.h"

#include <QFutureWatcher>
#include <QObject>

#include <atomic>
#include <memory>

// One picture read and made ready for the veil on a worker thread, so that neither the start nor
// the GUI waits for it. Deleting it drops the result and tells the worker to give up where it
// can; nothing ever waits for the worker.
class PictureDecode : public QObject {
    Q_OBJECT
public:
    PictureDecode(const QString &path, QSize bound, QObject *parent = nullptr);
    ~PictureDecode() override;

signals:
    // On the GUI thread; ok false: the file cannot be shown.
    void finished(const LoadedPicture &picture);

private:
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    QFutureWatcher<LoadedPicture> m_watcher;
};
