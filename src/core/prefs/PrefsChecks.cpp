// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/prefs/PrefsChecks.h"

#include <algorithm>

namespace Prefs {

namespace {

// 64-bit sums: callers may pass any int, not only the 16-bit values read from the file.
bool placeFails(qint64 left, qint64 top, qint64 width, qint64 height, QSize screen)
{
    return left < 0 || top < MinTop || left + width > screen.width() || top + height > screen.height();
}

} // namespace

bool panelPlaceFails(QPoint topLeft, QSize panelSize, QSize screen)
{
    return placeFails(topLeft.x(), topLeft.y(), panelSize.width(), panelSize.height(), screen);
}

QPoint panelFallback(QSize panelSize, QSize screen)
{
    return QPoint(screen.width() - panelSize.width() - PanelFallbackMargin, PanelFallbackTop);
}

QPoint checkedPanelPlace(QPoint topLeft, QSize panelSize, QSize screen)
{
    return panelPlaceFails(topLeft, panelSize, screen) ? panelFallback(panelSize, screen) : topLeft;
}

bool veilBoundsFail(const VeilBounds &b, QSize screen) { return placeFails(b.left, b.top, b.width, b.height, screen); }

VeilBounds checkedVeilBounds(const VeilBounds &bounds, QSize screen)
{
    return veilBoundsFail(bounds, screen) ? VeilFallback : bounds;
}

int clampSlider(int value, int min, int max)
{
    // Greater of the minimum and the value first, then the smaller of that and the maximum.
    return std::min(std::max(min, value), max);
}

} // namespace Prefs
