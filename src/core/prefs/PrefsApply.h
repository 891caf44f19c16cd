// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/prefs/PrefsFormat.h"

#include <QSize>

#include <functional>

// The settings file applied the way the panel applies it: the lines that act on a control or
// check a path act at their line, in file order; the places, full screen and slider come once
// every line is read, so that the panel's place is checked at the height the lines left it.
namespace Prefs {

// What the panel does at a line that acts at once. An empty function is skipped.
struct LineActions {
    std::function<void()> foldPanel;                  // a triangle line other than "True"
    std::function<void(bool checked)> setLaunchLoupe; // a "Lancer Loupe" line
    // A path line, its leading ":" already made the application's volume; the element keeps the
    // path only when it leads to an existing item.
    std::function<void(Key key, const QString &path)> offerPath;
};

// Every recognised line folded, in file order, into a fresh Settings (the working values), with
// the actions run at their lines.
Settings applyLines(const QList<Line> &lines, const QString &appVolumeName, const LineActions &actions);

// Where the windows go and what the slider shows once every line is read.
struct Placement {
    QPoint panelTopLeft;
    VeilBounds veil;
    bool fullScreen = true;
    int slider = 0;
    friend bool operator==(const Placement &, const Placement &) = default;
};

// panelSize is the panel's size after the lines: already folded when one closed the triangle.
Placement placeAfterLastLine(const Settings &working, QSize panelSize, QSize screen);

} // namespace Prefs
