// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace platform {

// Where the program keeps facts it has learnt, not settings: $XDG_STATE_HOME/veilometer, or
// ~/.local/state/veilometer when that is not set to an absolute path. Not made here.
QString stateFolder();

} // namespace platform
