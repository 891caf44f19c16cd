// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <optional>

// Everything the loupe asks of the desktop: where the pointer is, moving it, which screen lies
// under a point, and the pixels of a small area. The real one talks to the display server;
// tests give a picture of their own.
namespace loupe {

struct ScreenInfo {
    QRect logical;   // as Qt gives it, in the desktop's logical pixels
    qreal ratio = 1; // device pixels per logical pixel
    double refreshRate = 60;
};

class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    // Logical desktop coordinates.
    virtual QPoint pointer() const = 0;
    // The device pixel under the pointer: on a scaled screen a logical position covers several.
    virtual QPoint devicePointer() const = 0;
    // Moves the pointer by whole device pixels, so that every pixel can be reached.
    virtual void movePointer(QPoint deviceDelta) = 0;
    // The screen under a logical point; none between screens.
    virtual std::optional<ScreenInfo> screenAt(QPoint position) const = 0;
    // The pixels of a rectangle in device pixels of the desktop, lying on the screen given;
    // Format_RGB32, or a null image when the display gives nothing.
    virtual QImage grab(const QRect &device, const ScreenInfo &screen) = 0;
};

} // namespace loupe
