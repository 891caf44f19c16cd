// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/ProcessControl.h"

// What the magnifier's launch was seen to run once settled (a desktop entry's program behind
// its wrappers), kept in the state folder so that a later start knows it among the user's
// processes. One magnifier is kept: the last one launched.
namespace LaunchRecord {

// What the launch of the magnifier at magnifierPath was last seen to run; not found when
// nothing is kept for it.
platform::ProgramFile load(const QString &magnifierPath);

// Kept for the magnifier at magnifierPath; false when it could not be written.
bool save(const QString &magnifierPath, const platform::ProgramFile &seen);

} // namespace LaunchRecord
