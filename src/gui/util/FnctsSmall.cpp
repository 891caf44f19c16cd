// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/util/Fncts.h"

#include "gui/platform/DesktopWindows.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/Folders.h"
#include "gui/platform/System.h"

namespace Fncts {

void Pause(quint16 ticks, bool processEvents)
{
    platform::System &system = platform::system();
    const quint64 end = system.ticks() + ticks;
    while (system.ticks() < end) {
        if (processEvents)
            system.processEvents();
        // A tick is 16 ms: polling every millisecond keeps the resolution without a busy spin.
        system.sleepMs(1);
    }
}

void BeepNbT(qint16 count)
{
    if (count <= 0)
        return;
    platform::Dialogs &dialogs = platform::dialogs();
    dialogs.beep();
    for (int i = 2; i <= count; ++i) {
        Pause(10, false);
        dialogs.beep();
    }
}

void PressPapTxt(const QString &text)
{
    platform::system().setClipboardText(text);
}

void AppliAuPplan()
{
    // On this platform the program is its executable: there is no bundle around it.
    const QString executable = platform::folders().executablePath();
    const FileElement program = executable.isEmpty() ? FileElement() : FileElement(executable);
    if (PasNil_Monte(program))
        platform::desktop().activateThisProgram();
    else
        errorReportTwoLines(QStringLiteral("\nAppliAuPplan, CetteAppli = Nil"));
}

} // namespace Fncts
