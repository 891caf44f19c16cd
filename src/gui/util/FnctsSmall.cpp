// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/util/Fncts.h"

#include "gui/platform/DesktopWindows.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/Folders.h"
#include "gui/platform/System.h"
#include "gui/util/TickTimer.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// The beeps still to sound, each 10 ticks after the one before. One train for the program:
// beeps asked for meanwhile follow it instead of sounding with it.
class BeepTrain {
public:
    void add(int count)
    {
        if (!m_timer) {
            m_timer = new TickTimer(QCoreApplication::instance());
            QObject::connect(m_timer, &TickTimer::elapsed, m_timer, [this] { next(); });
        }
        if (m_timer->isActive()) {
            m_pending += count;
            return;
        }
        m_pending = count;
        next();
    }

private:
    void next()
    {
        platform::dialogs().beep();
        if (--m_pending > 0)
            m_timer->start(10);
    }

    QPointer<TickTimer> m_timer;
    int m_pending = 0;
};

} // namespace

namespace Fncts {

void BeepNbT(qint16 count)
{
    static BeepTrain train;
    if (count > 0)
        train.add(count);
}

void PressPapTxt(const QString &text) { platform::system().setClipboardText(text); }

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
