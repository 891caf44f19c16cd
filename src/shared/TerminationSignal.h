// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

namespace shared {

// Runs handler (the latest one given) on the GUI thread on SIGTERM, SIGINT or SIGHUP (a closed
// terminal), once per signal received. Needs a QCoreApplication.
void onTerminationSignal(std::function<void()> handler);

} // namespace shared
