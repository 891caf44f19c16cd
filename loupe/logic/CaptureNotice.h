// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "shared/Language.h"

#include <QString>

namespace loupe {

// Shown in place of the cells when no way of reading the screen works in this session: a black
// picture would pass for the screen's colours.
QString noCaptureText(Language::Choice language);

} // namespace loupe
