// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/portal/PortalScreenCast.h"

namespace loupe {

std::unique_ptr<ScreenSource> connectPortalScreenCast(ScreenSource &, std::function<void(bool)>, bool)
{
    return nullptr;
}

} // namespace loupe
