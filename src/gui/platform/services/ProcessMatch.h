// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/util/SessionDisplay.h"
#include "gui/platform/ProcessControl.h"

namespace platform::procfs {

// The desktop this program draws on.
SessionDisplay ourDisplay();

// The user's live process on the desktop ours runs one of files, with its arguments; never this
// process, nor one whose environment cannot be read.
bool matches(qint64 pid, const QList<ProgramFile> &files, const SessionDisplay &ours);

} // namespace platform::procfs
