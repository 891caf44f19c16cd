// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/util/Fncts.h"

#include "gui/util/ModalNotifier.h"
#include "gui/platform/DesktopWindows.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/Folders.h"
#include "core/util/FileTypes.h"

namespace Fncts {

namespace {

// The arrow while a modal dialog is up, and the word to whoever disables the menus meanwhile;
// both given back afterwards.
class ModalBracket {
public:
    ModalBracket()
    {
        platform::desktop().setApplicationArrowCursor();
        ModalNotifier::instance().begin();
    }
    ~ModalBracket()
    {
        ModalNotifier::instance().end();
        platform::desktop().clearApplicationCursor();
    }
    ModalBracket(const ModalBracket &) = delete;
    ModalBracket &operator=(const ModalBracket &) = delete;
};

QString startFolder(const FileElement &initial)
{
    if (initial.isNull()) {
        const QString documents = platform::folders().documentsFolder();
        return documents.isEmpty() ? platform::folders().applicationDirPath() : documents;
    }
    FileElement folder = initial.isFolder() ? initial : initial.parent();
    // A remembered item may have gone since: open at the nearest folder still there.
    while (!folder.isNull() && !folder.isFolder())
        folder = folder.parent();
    return folder.path();
}

} // namespace

void errorReport(const QString &line)
{
    platform::dialogs().messageBox(QStringLiteral("Error ! Please contact the authors.\n") + line);
}

void errorReportTwoLines(const QString &line)
{
    platform::dialogs().messageBox(QStringLiteral("Error !\nPlease contact the authors.\n") + line);
}

qint16 MyDialogBox(const QString &message, const QString &explanation, const QString &action, const QString &cancel,
                   const QString &alternate, qint16 icon)
{
    const ModalBracket bracket;
    if (action.isEmpty())
        errorReportTwoLines(QStringLiteral("My DialogBox, BtnAct = ''"));

    platform::AlertRequest request;
    request.icon = icon;
    request.action = action;
    request.cancel = cancel;
    request.alternate = alternate;
    request.message = message.isEmpty() ? QStringLiteral(" ") : message;
    if (!explanation.isEmpty())
        request.explanation = explanation;

    const int pressed = platform::dialogs().alert(request);
    return pressed >= 1 && pressed <= 3 ? qint16(pressed) : qint16(0);
}

FileElement MyDialogLoad(const FileElement &initial, const QString &title, const QString &filter)
{
    const ModalBracket bracket;
    platform::OpenFileRequest request;
    request.title = title;
    request.startFolder = startFolder(initial);
    request.nameFilters = FileTypes::nameFilters(filter);
    request.executablesToo = FileTypes::showsExecutables(filter);

    const QString chosen = platform::dialogs().chooseFile(request);
    // What is picked under "All files" is the user's choice: the caller says why it will not do.
    // Without that filter, a name typed past the sets counts as no choice.
    if (chosen.isEmpty() || (!FileTypes::offersAllFiles(filter) && !FileTypes::accepts(filter, chosen)))
        return {};
    return FileElement(chosen);
}

} // namespace Fncts
