// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/util/FileElement.h"

#include <QStringConverter>

// The program's global flags. The application object holds them; the objects that read or set
// them are given them at construction.
struct AppFlags {
    AppFlags() = default;
    AppFlags(const AppFlags &) = delete;
    AppFlags &operator=(const AppFlags &) = delete;

    bool AppIsFront = false;              // the program is the active application
    FileElement DisqueDem;                // start-up disk: the volume of the Applications folder
};
