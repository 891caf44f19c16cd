// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/prefs/PrefsFormat.h"

#include <QPoint>
#include <QSize>

// Where the stored window places are accepted, and where windows go when they are not.
// Sizes and places are in screen pixels of the main screen.
namespace Prefs {

// Windows above this top would sit under the desktop's top bar.
inline constexpr int MinTop = 38;
inline constexpr int PanelFallbackMargin = 20;
inline constexpr int PanelFallbackTop = 50;
inline constexpr VeilBounds VeilFallback{20, 50, 300, 200};
inline constexpr int SliderMin = 0;
inline constexpr int SliderMax = 100;

// A panel edge exactly on the screen's edge still fits.
bool panelPlaceFails(QPoint topLeft, QSize panelSize, QSize screen);
QPoint panelFallback(QSize panelSize, QSize screen);
// topLeft when it fits, otherwise the fallback place.
QPoint checkedPanelPlace(QPoint topLeft, QSize panelSize, QSize screen);

// The veil's window keeps its own minimum size, so a stored width or height of 0 is harmless.
bool veilBoundsFail(const VeilBounds &bounds, QSize screen);
VeilBounds checkedVeilBounds(const VeilBounds &bounds, QSize screen);

int clampSlider(int value, int min = SliderMin, int max = SliderMax);

} // namespace Prefs
