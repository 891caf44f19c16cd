// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/Folders.h"

#include <QList>
#include <QString>

#include <optional>

// The mounted volumes as the platform lists them, and which of them holds a path.
namespace Volumes {

QList<platform::Volume> mounted();

// Index of the volume with the longest mount point at or above posixPath, -1 when none. Of two
// mounts on the same point the later one wins: it hides the earlier.
int indexHolding(const QList<platform::Volume> &volumes, const QString &posixPath);

std::optional<platform::Volume> holding(const QString &posixPath);

} // namespace Volumes
