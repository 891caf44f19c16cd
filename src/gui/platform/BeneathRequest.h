// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QObject>

namespace platform {

// One reading of what lies beneath a window, made by the asker and handed to
// DesktopWindows::captureBeneath: answered once, ready or failed. Deleting it before its answer
// cancels the reading.
class BeneathRequest : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // One pixel per device pixel of the window, Format_RGB32.
    void ready(const QImage &beneath);
    // The screen cannot be read.
    void failed();
};

} // namespace platform
