// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace platform {

// Chooses the display server before the application exists: X11, also through XWayland,
// unless the user chose a platform.
void prepareDisplay();

// Why the X display cannot be opened, or an empty text when it can or when the platform
// (chosenPlatform, else QT_QPA_PLATFORM, else X11) is not X11 alone. chosenDisplay overrides
// DISPLAY. Qt aborts the process when its platform fails; this lets the program end plainly.
QString displayProblem(const QString &chosenPlatform, const QString &chosenDisplay);

} // namespace platform
