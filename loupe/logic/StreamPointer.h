// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// A screen cast's cursor data put on the desktop. The compositor reports the pointer in the
// stream's own pixels, from the top-left corner of what it records; the loupe wants it in the
// desktop's device pixels (its cells) and logical pixels (Qt's, for the screens and windows).
namespace loupe {

struct DesktopScreen {
    QRect logical; // as Qt gives it
    qreal ratio = 1;
};

struct PointerPlace {
    QPoint logical;
    QPoint device;
};

// position: the cursor in a stream of frame pixels that shows shown (desktop device pixels; a
// scaled monitor's stream has more pixels than the desktop gives it). None when the position
// lies outside the frame or on no screen.
std::optional<PointerPlace> pointerFromStream(QPoint position, QSize frame, const QRect &shown,
                                              const QList<DesktopScreen> &screens);

} // namespace loupe
