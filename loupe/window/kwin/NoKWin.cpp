// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/kwin/KWinScreenShot.h"

namespace loupe {

std::unique_ptr<ScreenSource> connectKWinScreenShot(ScreenSource &) { return nullptr; }

} // namespace loupe
