// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/RuntimeFolder.h"

// The loupe needs the same folder: the logic lives in the shared library.
namespace platform {

using shared::privateRuntimeFolder;
using shared::RuntimeFolder;

} // namespace platform
