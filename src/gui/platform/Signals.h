#pragma once

#include <functional>

namespace platform {

// Runs handler (the latest one given) on the GUI thread on SIGTERM, SIGINT or SIGHUP (a closed
// terminal). Used by QtPlatform only.
void onTerminationSignal(std::function<void()> handler);

} // namespace platform
