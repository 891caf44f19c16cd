// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/ScreenSource.h"

#include <functional>
#include <memory>

namespace loupe {

// The desktop portal's screen cast (org.freedesktop.portal.Desktop) of one monitor, the pointer
// left out where the portal can. The portal may ask the user first, so the source gives no pixels
// until its stream has a frame: settled(true) then, settled(false) when the portal refused, is not
// on the session bus or never answered, or when the cast breaks later. With cursorData, the
// pointer comes from the stream's cursor data where the portal sends it and the pointer is on that
// monitor, else, like the screens, from desktop. Built without QtDBus or libpipewire, it gives
// nothing.
std::unique_ptr<ScreenSource> connectPortalScreenCast(ScreenSource &desktop, std::function<void(bool)> settled,
                                                      bool cursorData);

} // namespace loupe
