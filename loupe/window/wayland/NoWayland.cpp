// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/wayland/WlrScreenSource.h"

namespace loupe {

WaylandAttempt connectWlrScreencopy(ScreenSource &, const QString &) { return {}; }

} // namespace loupe
