// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/x11/BeneathPlan.h"

#include <algorithm>

namespace shared::x11 {

BeneathPlan planBeneath(const std::vector<StackedWindow> &windows, const QRect &area, std::uint32_t skipped)
{
    BeneathPlan plan;
    if (area.isEmpty())
        return plan;
    // From the top down, so that each window is clipped by the opaque ones above it.
    QRegion covered;
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
        if (w->id == skipped)
            continue;
        const QRect inside = w->rect & area;
        if (inside.isEmpty())
            continue;
        const QRegion shown = QRegion(inside).subtracted(covered);
        if (shown.isEmpty())
            continue;
        plan.pieces.push_back(BeneathPiece{w->id, shown.boundingRect(), shown, !w->opaque});
        if (w->opaque) {
            covered += inside;
            if (QRegion(area).subtracted(covered).isEmpty())
                break; // nothing further down shows
        }
    }
    std::reverse(plan.pieces.begin(), plan.pieces.end());
    plan.background = QRegion(area).subtracted(covered);
    return plan;
}

} // namespace shared::x11
