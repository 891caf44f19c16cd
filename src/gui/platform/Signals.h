#pragma once

#include <functional>

namespace platform {

// Runs handler (the latest one given) on the GUI thread when the system asks the program to end: SIGTERM, SIGINT or
// SIGHUP (a closed terminal).
void onTerminationRequest(std::function<void()> handler);

} // namespace platform
