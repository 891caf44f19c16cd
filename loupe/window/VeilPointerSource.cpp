// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/VeilPointerSource.h"

#include "logic/Layout.h"
#include "window/VeilPointerListener.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace loupe {

namespace {

// The logical position whose device pixel is device, on the screen that holds it. Qt keeps a
// screen's top-left the same in both systems and scales from there.
QPoint toLogical(QPoint device)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        if (ratio <= 0 || !deviceRect(logical, ratio).contains(device))
            continue;
        const QPoint offset = device - logical.topLeft();
        return logical.topLeft() + QPoint(int(std::floor(offset.x() / ratio)), int(std::floor(offset.y() / ratio)));
    }
    return device;
}

} // namespace

QPoint VeilPointerSource::pointer() const
{
    if (const std::optional<QPoint> device = m_veil.pointer())
        return toLogical(*device);
    return m_wrapped.pointer();
}

QPoint VeilPointerSource::devicePointer() const
{
    if (const std::optional<QPoint> device = m_veil.pointer())
        return *device;
    return m_wrapped.devicePointer();
}

} // namespace loupe
