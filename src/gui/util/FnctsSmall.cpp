#include "gui/util/Fncts.h"

#include "gui/platform/Platform.h"

namespace Fncts {

void Pause(quint16 ticks, bool processEvents)
{
    platform::Platform &system = platform::Platform::get();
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
    platform::Platform &system = platform::Platform::get();
    system.beep();
    for (int i = 2; i <= count; ++i) {
        Pause(10, false);
        system.beep();
    }
}

void PressPapTxt(const QString &text)
{
    platform::Platform::get().setClipboardText(text);
}

void AppliAuPplan()
{
    // On this platform the program is its executable: there is no bundle around it.
    const QString executable = platform::Platform::get().executablePath();
    const FileElement program = executable.isEmpty() ? FileElement() : FileElement(executable);
    if (PasNil_Monte(program))
        platform::Platform::get().activateThisProgram();
    else
        errorReportTwoLines(QStringLiteral("\nAppliAuPplan, CetteAppli = Nil"));
}

} // namespace Fncts
