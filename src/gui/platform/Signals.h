// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/TerminationSignal.h"

namespace platform {

// Runs handler (the latest one given) on the GUI thread on SIGTERM, SIGINT or SIGHUP (a closed
// terminal). Used by QtSystem only; the magnifier uses the same one.
using shared::onTerminationSignal;

} // namespace platform
