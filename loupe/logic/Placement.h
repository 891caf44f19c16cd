// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// Where the loupe's window comes back: the saved place and size, kept whole on a screen. All in
// logical pixels, as QScreen::availableGeometry() and QWidget::geometry() give them; a saved
// place may be anything a file can hold (INT_MAX included) or from a desktop laid out otherwise.
namespace loupe {

struct Placement {
    QSize size;
    std::optional<QPoint> place; // none: the desktop chooses
    friend bool operator==(const Placement &, const Placement &) = default;
};

// screens: the screens' available areas, the primary first. The size is reduced to what the
// chosen screen holds (the primary when no place is saved); a place is moved, as little as
// needed, fully onto the screen it overlaps most, or the nearest one when it overlaps none.
// Without screens nothing is known: the size stays and the desktop chooses the place.
Placement placeOnScreens(std::optional<QPoint> place, QSize size, const QList<QRect> &screens);

} // namespace loupe
