#pragma once

namespace platform {

// Chooses the display server before the application exists: X11, also through XWayland,
// unless the user chose a platform.
void prepareDisplay();

} // namespace platform
