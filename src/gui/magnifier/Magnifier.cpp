// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/magnifier/Magnifier.h"

#include "gui/magnifier/LaunchRecord.h"

#include "gui/util/Lifecycle.h"
#include "gui/platform/DesktopWindows.h"
#include "gui/platform/Folders.h"
#include "gui/platform/ProcessControl.h"
#include "core/text/Localisation.h"
#include "gui/util/AppCommand.h"
#include "gui/util/Fncts.h"

namespace {
// A look for the magnifier every 10 ticks, at most 6; once its window can be looked for, a look
// at every tick until 70 ticks after the launch.
constexpr int Looks = 6;
constexpr quint16 LookTicks = 10;
constexpr int WindowLooks = 61;
} // namespace

Magnifier::Magnifier(Lifecycle &lifecycle, QObject *parent) : QObject(parent), m_lifecycle(lifecycle)
{
    connect(&m_settle, &TickTimer::elapsed, this, &Magnifier::settleLook);
}

QList<platform::ProgramFile> Magnifier::knownFiles(const FileElement &magnifier, bool seenToo)
{
    QList<platform::ProgramFile> files;
    // An executable chosen itself is its own file, whatever it is given. A desktop entry's
    // program may be a wrapper or an interpreter that many other processes run: only what its
    // launch was seen to run stands for it, and only for a magnifier left running by an
    // earlier run of the program.
    if (!AppCommand::isDesktopEntry(magnifier)) {
        const platform::ProgramFile own = platform::processes().programFile(AppCommand::program(magnifier));
        if (own.found())
            files.append(own);
    } else if (seenToo) {
        const platform::ProgramFile seen = LaunchRecord::load(magnifier.path());
        if (seen.found())
            files.append(seen);
    }
    return files;
}

void Magnifier::rememberLaunch()
{
    if (!AppCommand::isDesktopEntry(LoupeElt))
        return;
    const platform::ProgramFile seen = platform::processes().launchedFile(m_launch);
    if (seen.found())
        LaunchRecord::save(LoupeElt.path(), seen);
}

bool Magnifier::runs() { return platform::processes().programRuns(m_launch, knownFiles(LoupeElt, true)); }

void Magnifier::quit()
{
    cancelSettle();
    // By now the launch has settled, behind whatever wrapper started it.
    rememberLaunch();
    platform::processes().terminateProgram(m_launch, knownFiles(LoupeElt, LoupeWasRunning));
    platform::processes().forgetLaunch(m_launch);
    m_launch = 0;
}

void Magnifier::take(const FileElement &chosen)
{
    if (chosen == LoupeElt)
        return;
    // The magnifier launched before is no longer the program's to quit.
    platform::processes().forgetLaunch(m_launch);
    m_launch = 0;
    LoupeElt = chosen;
}

void Magnifier::sayCannotStart(const FileElement &magnifier)
{
    const QString text = Localisation::Txt_LoupeImpo();
    const QString message = text.contains(Localisation::InsertionMark)
                                ? Localisation::FracTexte(text, 1) + magnifier.name() + Localisation::FracTexte(text, 2)
                                : text;
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(message, QString(), Localisation::Btn_Ok(), QString(), QString(), 1);
}

Magnifier::Launch Magnifier::launch(bool ask)
{
    cancelSettle();
    FileElement magnifier = LoupeElt;
    if (ask || !Fncts::PasNil_Existe_Alias(LoupeElt, true)) {
        const FileElement start = ask || !Fncts::PasNil_Monte(LoupeElt)
                                      ? FileElement(platform::folders().applicationsFolder())
                                      : LoupeElt.parent();
        const FileElement chosen = Fncts::MyDialogLoad(start, Localisation::Txt_SelectApplic(), QStringLiteral("app"));
        if (chosen.isNull())
            return Launch::NotChosen;
        // Something picked under "All files" that cannot run is refused, not kept.
        if (AppCommand::of(chosen).isEmpty()) {
            sayCannotStart(chosen);
            return Launch::Failed;
        }
        magnifier = chosen;
    }

    quint64 launched = magnifier == LoupeElt ? m_launch : 0;
    // Launching a running application only brings it forward elsewhere; here it would start a
    // second copy, which the end of the run would quit along with the first.
    if (!platform::processes().programRuns(launched, knownFiles(magnifier, false))) {
        launched = magnifier.launchAsApplication();
        if (launched == 0) {
            sayCannotStart(magnifier);
            return Launch::Failed;
        }
    }
    take(magnifier);
    if (launched != m_launch) {
        platform::processes().forgetLaunch(m_launch);
        m_launch = launched;
    }

    settleLaunch();
    return Launch::Launched;
}

void Magnifier::settleLaunch()
{
    m_looks = 0;
    m_lastStep = false;
    m_settle.start(LookTicks);
}

void Magnifier::settleLook()
{
    ++m_looks;
    if (m_lastStep)
        return settled();
    // The program comes back in front as soon as the magnifier's window is up: activated before
    // the window maps, the program would lose the activation to it.
    const QList<qint64> launched = platform::processes().launchedProcesses(m_launch);
    const std::optional<bool> shown =
        launched.isEmpty() ? std::nullopt : platform::desktop().processWindowShown(launched);
    if (shown) {
        if (*shown || m_looks >= WindowLooks)
            return settled();
        m_settle.start(1);
        return;
    }
    m_lastStep = platform::processes().programRuns(m_launch, knownFiles(LoupeElt, false)) || m_looks >= Looks;
    m_settle.start(LookTicks);
}

void Magnifier::settled()
{
    rememberLaunch();
    // Activated, the panel would come over the modal dialog, which holds the program already.
    if (m_lifecycle.state() != Lifecycle::State::Modal)
        Fncts::AppliAuPplan();
}

void Magnifier::cancelSettle() { m_settle.stop(); }

bool Magnifier::LaunchQuitLoupe(bool launchIt, bool ask)
{
    if (launchIt)
        return launch(ask) == Launch::Launched;
    if (Fncts::PasNil_Existe_Alias(LoupeElt, true))
        quit();
    cancelSettle();
    return false;
}

void Magnifier::CheckBoxLoupe_Action(bool checked, bool alt)
{
    if (!m_lifecycle.controlsLive())
        return;
    if (!checked) {
        LaunchQuitLoupe(false, alt);
        return;
    }
    switch (launch(alt)) {
    case Launch::Launched:
        break;
    case Launch::NotChosen:
        // Unchecking runs this action again, which asks the configured magnifier to quit.
        emit checkRequested(false);
        break;
    case Launch::Failed:
        // Said already; the magnifier that runs, if any, is left alone.
        emit checkQuietlyRequested(false);
        break;
    }
}

void Magnifier::chooseAndLaunch()
{
    // Checked without the box's action: the magnifier has just been launched.
    if (launch(true) == Launch::Launched)
        emit checkQuietlyRequested(true);
}

void Magnifier::atOpening(bool boxChecked)
{
    // Runs while the program starts: the check box changes asked for here launch nothing themselves.
    if (!Fncts::PasNil_Existe_Alias(LoupeElt, true)) {
        if (boxChecked)
            emit checkRequested(false);
        return;
    }
    LoupeWasRunning = runs();
    if (boxChecked) {
        // A magnifier that cannot start is said and left unchecked, so it is not tried again
        // at every start.
        if (!LoupeWasRunning && !LaunchQuitLoupe(true, false))
            emit checkRequested(false);
    } else if (LoupeWasRunning) {
        // The magnifier the user has running counts as chosen.
        emit checkRequested(true);
    }
}

void Magnifier::atClosing(bool boxChecked)
{
    cancelSettle();
    // A magnifier that ran before the program started is the user's: it stays.
    if (boxChecked && !LoupeWasRunning)
        LaunchQuitLoupe(false, false);
}
