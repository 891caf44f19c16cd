// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a desktop rectangle lies on a Wayland compositor's outputs. The loupe counts in the
// X display's pixels; XWayland lays its screen out as the compositor lays out its outputs, in
// logical pixels, so the two agree and only the output and its origin are needed.
namespace loupe {

// An output's place in the layout from wl_output alone, for compositors without xdg-output:
// the mode's pixels over the integer scale, sides swapped by a quarter turn.
QRect logicalFromMode(QPoint position, QSize mode, int scale, int transform);

struct OutputRegion {
    int output = -1; // index into the outputs given; -1 when area touches none
    QRect local;     // the part of area on it, in its own logical coordinates
    QRect desktop;   // the same part in desktop coordinates
};

// The output holding most of area (the first of equals), and the part of area on it.
OutputRegion regionOnOutputs(const QRect &area, const QList<QRect> &outputs);

} // namespace loupe
