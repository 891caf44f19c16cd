// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/StateFolder.h"

#include <QDir>

namespace platform {

QString stateFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value such as "state" is ignored like an unset one, giving
    // HOME/.local/state/veilometer.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    // Only the path is built; callers create the folder.
    return base + QStringLiteral("/veilometer");
}

} // namespace platform
