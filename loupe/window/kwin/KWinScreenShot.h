// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "window/ScreenSource.h"

#include <memory>

namespace loupe {

// KWin's screenshot service on the session bus (org.kde.KWin.ScreenShot2), when it answers;
// the pointer and the screens come from desktop.
std::unique_ptr<ScreenSource> connectKWinScreenShot(ScreenSource &desktop);

} // namespace loupe
