#include "gui/util/AppCommand.h"

#include "gui/platform/Platform.h"
#include "core/util/DesktopEntry.h"

#include <QFile>
#include <QFileInfo>

namespace AppCommand {

bool isDesktopEntry(const FileElement &application)
{
    return !application.isNull()
           && application.path().endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)
           && QFileInfo(application.path()).isFile();
}

QStringList of(const FileElement &application)
{
    if (isDesktopEntry(application)) {
        QFile file(application.path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return DesktopEntry::commandOfFile(QString::fromUtf8(file.readAll()));
    }
    const QFileInfo info(application.path());
    if (!application.isNull() && info.isFile() && info.isExecutable())
        return {application.path()};
    return {};
}

} // namespace AppCommand

bool FileElement::launchAsApplication() const
{
    const QStringList command = AppCommand::of(*this);
    if (command.isEmpty())
        return false;
    return platform::Platform::get().launchProgram(command.first(), command.mid(1));
}
