// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeRecord.h"

#include "gui/platform/services/Processes.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QWidget>

namespace platform {

FakeRecord::FakeRecord()
{
    // Defaults come from the real home and application paths; the preferences folder is created on
    // disk so code that writes preferences finds it there.
    const QString home = QDir::homePath();
    prefsFolder = home + QStringLiteral("/.config");
    QDir().mkpath(prefsFolder);
    appDir = QCoreApplication::applicationDirPath();
    executable = QCoreApplication::applicationFilePath();
    applications = QStringLiteral("/usr/share/applications");
    volumes.append(Volume{QStringLiteral("/"), QStringLiteral("Root"), -1});
}

QDebug operator<<(QDebug debug, const CursorChange &change)
{
    // Indexed by the Kind value, so the names must stay in the enum's order.
    static const char *const names[] = {"app-arrow", "app-clear", "window-arrow", "window-hand"};
    QDebugStateSaver saver(debug);
    debug.nospace() << names[change.kind];
    // A null window, as the application's changes carry, is left out of the output.
    if (change.window)
        debug << ':' << change.window;
    return debug;
}

} // namespace platform
