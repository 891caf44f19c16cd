// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/VeilPointer.h"

#include "gui/platform/DesktopWindows.h"
#include "core/veil/DevicePixels.h"

#include <QMouseEvent>
#include <QWidget>

namespace VeilPointer {

QPoint devicePosition(const QWidget *veil, const QMouseEvent *event)
{
    // The window system's own device position where it says it: Qt may have rounded it. Kept in
    // 16 bits: a drag far outside the veil must not wrap around.
    const QPoint d = platform::desktop()
                         .deviceEventPosition(veil, event)
                         .value_or(Veil::toDevice(event->position(), veil->devicePixelRatio()));
    return {qBound(-32768, d.x(), 32767), qBound(-32768, d.y(), 32767)};
}

} // namespace VeilPointer
