// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logic/CaptureNotice.h"

namespace loupe {

QString noCaptureText(Language::Choice language)
{
    // Any choice other than English, not only French, gets the French sentence, so a new language
    // falls back to French until a branch is added here.
    return language == Language::Choice::English ? QStringLiteral("Screen capture is not possible in this session")
                                                 : QStringLiteral("Capture d'\u00e9cran impossible dans cette session");
}

} // namespace loupe
