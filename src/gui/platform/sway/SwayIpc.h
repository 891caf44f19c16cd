// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/SwayIpc.h"

// The loupe asks sway too: the socket's client lives in shared/.
namespace platform {
namespace sway = shared::sway;
} // namespace platform
