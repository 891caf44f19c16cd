#pragma once

#include <functional>

namespace loupe {

// Runs handler on the GUI thread when the system asks the loupe to end (SIGTERM, SIGINT,
// SIGHUP), so that it can save and quit like a click on its close box.
void onTermination(std::function<void()> handler);

} // namespace loupe
