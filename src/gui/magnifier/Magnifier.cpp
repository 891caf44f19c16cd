// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/magnifier/Magnifier.h"

#include "gui/platform/Folders.h"
#include "gui/platform/ProcessControl.h"
#include "core/text/Localisation.h"
#include "gui/util/AppCommand.h"
#include "gui/util/AppFlags.h"
#include "gui/util/Fncts.h"

Magnifier::Magnifier(AppFlags &flags, QObject *parent) : QObject(parent), m_flags(flags) {}

bool Magnifier::runs()
{
    return platform::processes().programRuns(m_launch, AppCommand::program(LoupeElt));
}

void Magnifier::quit()
{
    platform::processes().terminateProgram(m_launch, AppCommand::program(LoupeElt));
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

    const QString program = AppCommand::program(magnifier);
    quint64 launched = magnifier == LoupeElt ? m_launch : 0;
    // Launching a running application only brings it forward elsewhere; here it would start a
    // second copy, which the end of the run would quit along with the first.
    if (!platform::processes().programRuns(launched, program)) {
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

    // The wait handles no events: the magnifier settles before the program comes back in front.
    for (int i = 0; i < 6; ++i) {
        Fncts::Pause(10, false);
        if (platform::processes().programRuns(m_launch, program))
            break;
    }
    Fncts::Pause(10, false);
    Fncts::AppliAuPplan();
    return Launch::Launched;
}

bool Magnifier::LaunchQuitLoupe(bool launchIt, bool ask)
{
    if (launchIt)
        return launch(ask) == Launch::Launched;
    if (Fncts::PasNil_Existe_Alias(LoupeElt, true))
        quit();
    return false;
}

void Magnifier::CheckBoxLoupe_Action(bool checked, bool alt)
{
    if (!m_flags.initProg)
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

void Magnifier::FichChoixLoupe_Action()
{
    // Checked without the box's action: the magnifier has just been launched.
    if (launch(true) == Launch::Launched)
        emit checkQuietlyRequested(true);
}

void Magnifier::atOpening(bool boxChecked)
{
    // Runs while initProg is false: the check box changes asked for here launch nothing themselves.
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
    // A magnifier that ran before the program started is the user's: it stays.
    if (boxChecked && !LoupeWasRunning)
        LaunchQuitLoupe(false, false);
}
