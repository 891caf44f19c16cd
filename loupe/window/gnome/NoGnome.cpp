// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/gnome/MutterScreenCast.h"

namespace loupe {

std::unique_ptr<ScreenSource> connectMutterScreenCast(ScreenSource &, std::function<void(bool)>) { return nullptr; }

} // namespace loupe
