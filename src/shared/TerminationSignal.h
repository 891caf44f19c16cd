#pragma once

#include <functional>

namespace shared {

// Runs handler (the latest one given) on the GUI thread on SIGTERM, SIGINT or SIGHUP (a closed
// terminal), once per signal received. Needs a QCoreApplication.
void onTerminationSignal(std::function<void()> handler);

} // namespace shared
