// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/prefs/PrefsApply.h"

#include "core/prefs/PrefsChecks.h"

namespace Prefs {

// working starts as a fresh Settings, so a key with no line keeps its absent value. Each line is
// folded in before its action runs, so working holds every line up to and including the current
// one.
Settings applyLines(const QList<Line> &lines, const QString &appVolumeName, const LineActions &actions)
{
    Settings working;
    for (const Line &line : lines) {
        readLine(working, line);
        // These keys change only working here; placeAfterLastLine uses the values they reach once
        // the loop ends.
        if (keyRow(line.key).applied == Applied::AfterLastLine)
            continue;
        switch (line.key) {
        case Key::DisclosTriangle:
            // Any value other than "True" (case ignored) folds the panel, once per such line; a
            // "True" line does nothing.
            if (!isTrue(line.value) && actions.foldPanel)
                actions.foldPanel();
            break;
        case Key::LancerLoupe:
            if (actions.setLaunchLoupe)
                actions.setLaunchLoupe(isTrue(line.value));
            break;
        case Key::CheminLoupe:
        case Key::CheminImageFond:
            // Each path line is expanded and offered, duplicates included. working keeps the value
            // as written, its leading ":" not expanded.
            if (actions.offerPath)
                actions.offerPath(line.key, expandAppVolumePath(line.value, appVolumeName));
            break;
        default:
            break;
        }
    }
    return working;
}

Placement placeAfterLastLine(const Settings &working, QSize panelSize, QSize screen)
{
    // The slider uses the default range 0 to 100, so a stored 150 comes out as 100 and -5 as 0.
    return Placement{checkedPanelPlace(working.panelTopLeft, panelSize, screen),
                     checkedVeilBounds(working.veilBounds, screen), working.fullScreen, clampSlider(working.slider)};
}

} // namespace Prefs
