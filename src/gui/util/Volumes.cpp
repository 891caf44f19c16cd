// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/util/Volumes.h"

#include "core/util/ColonPath.h"

namespace Volumes {

// The list is read afresh at each call, so holding() sees the mounts as they stand.
QList<platform::Volume> mounted() { return platform::folders().mountedVolumes(); }

int indexHolding(const QList<platform::Volume> &volumes, const QString &posixPath)
{
    int best = -1;
    for (int i = 0; i < volumes.size(); ++i) {
        const QString &mountPoint = volumes.at(i).mountPoint;
        // The longest mount point above the path wins, and on equal length the later entry:
        // "/home/u/x" with "/" and "/home" gives "/home". With none above it, the result is -1.
        if (ColonPath::isBelow(posixPath, mountPoint)
            && (best < 0 || mountPoint.size() >= volumes.at(best).mountPoint.size()))
            best = i;
    }
    return best;
}

std::optional<platform::Volume> holding(const QString &posixPath)
{
    const QList<platform::Volume> volumes = mounted();
    const int i = indexHolding(volumes, posixPath);
    if (i < 0)
        return std::nullopt;
    return volumes.at(i);
}

} // namespace Volumes
