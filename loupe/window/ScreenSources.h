// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/ScreenSource.h"

#include <memory>

namespace loupe {

// The source for the session the application runs in: X11's own requests on an X server,
// Qt's screen grabs elsewhere. Call once the GUI application exists.
std::unique_ptr<ScreenSource> sessionScreenSource();

} // namespace loupe
