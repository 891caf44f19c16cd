// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logic/StreamPointer.h"

#include "logic/Layout.h"

#include <cmath>

namespace loupe {

namespace {

// The desktop pixel whose part of the stream holds offset: scaling down never rounds up into
// the next pixel.
int toDesktop(int offset, int frameLength, int shownLength) { return int(qint64(offset) * shownLength / frameLength); }

} // namespace

std::optional<PointerPlace> pointerFromStream(QPoint position, QSize frame, const QRect &shown,
                                              const QList<DesktopScreen> &screens)
{
    if (frame.isEmpty() || shown.isEmpty() || !QRect(QPoint(0, 0), frame).contains(position))
        return std::nullopt;
    const QPoint device = shown.topLeft()
                          + QPoint(toDesktop(position.x(), frame.width(), shown.width()),
                                   toDesktop(position.y(), frame.height(), shown.height()));
    for (const DesktopScreen &screen : screens) {
        if (screen.ratio <= 0 || !deviceRect(screen.logical, screen.ratio).contains(device))
            continue;
        // Qt scales a screen from its top-left corner, which stays where the device has it.
        const QPoint offset = device - screen.logical.topLeft();
        const QPoint logical =
            screen.logical.topLeft()
            + QPoint(int(std::floor(offset.x() / screen.ratio)), int(std::floor(offset.y() / screen.ratio)));
        return PointerPlace{logical, device};
    }
    return std::nullopt;
}

} // namespace loupe
