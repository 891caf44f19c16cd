// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/util/AppCommand.h"

#include "gui/platform/ProcessControl.h"
#include "core/util/DesktopEntry.h"
#include "shared/RegularFile.h"

#include <QFile>
#include <QFileInfo>

namespace AppCommand {

bool isDesktopEntry(const FileElement &application)
{
    return !application.isNull() && application.path().endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)
           && RegularFile::is(application.path());
}

QStringList of(const FileElement &application)
{
    if (isDesktopEntry(application)) {
        QFile file;
        // A desktop entry is a few lines: a huge file is no desktop entry.
        if (!RegularFile::openForReading(file, application.path()))
            return {};
        return DesktopEntry::commandOfFile(QString::fromUtf8(file.read(1024 * 1024)));
    }
    // Only a regular file runs: a FIFO or a device named by mistake is no program.
    if (!application.isNull() && RegularFile::is(application.path()) && QFileInfo(application.path()).isExecutable())
        return {application.path()};
    return {};
}

QString program(const FileElement &application) { return of(application).value(0); }

} // namespace AppCommand

quint64 FileElement::launchAsApplication() const
{
    const QStringList command = AppCommand::of(*this);
    if (command.isEmpty())
        return 0;
    return platform::processes().launchProgram(command.first(), command.mid(1));
}
