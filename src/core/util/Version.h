// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "VeilometerVersion.h"

#include <QString>

// The version as the panel and the version check show it, from the project's version in CMake.
namespace Version {
inline QString text() { return QStringLiteral("v." VEILOMETER_VERSION); }
} // namespace Version
