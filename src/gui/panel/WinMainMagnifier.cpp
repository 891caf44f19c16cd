#include "gui/panel/WinMain.h"

#include "gui/platform/Platform.h"
#include "core/text/Localisation.h"
#include "gui/util/AppCommand.h"
#include "gui/util/AppFlags.h"
#include "gui/util/Fncts.h"

#include <QCheckBox>

// The companion magnifier: launched with the program when the check box says so, quit with it
// unless the user had it running before. The magnifier is the process the program started, or
// a process of the user that runs the very same file; nothing else is ever asked to quit.

bool WinMain::loupeRuns()
{
    return platform::Platform::get().programRuns(m_loupeLaunch, AppCommand::program(LoupeElt));
}

void WinMain::quitLoupe()
{
    platform::Platform &system = platform::Platform::get();
    system.terminateProgram(m_loupeLaunch, AppCommand::program(LoupeElt));
    system.forgetLaunch(m_loupeLaunch);
    m_loupeLaunch = 0;
}

void WinMain::takeLoupe(const FileElement &chosen)
{
    if (chosen == LoupeElt)
        return;
    // The magnifier launched before is no longer the program's to quit.
    platform::Platform::get().forgetLaunch(m_loupeLaunch);
    m_loupeLaunch = 0;
    LoupeElt = chosen;
}

void WinMain::sayLoupeCannotStart(const FileElement &magnifier)
{
    const QString text = Localisation::Txt_LoupeImpo();
    const QString message = text.contains(Localisation::InsertionMark)
                                ? Localisation::FracTexte(text, 1) + magnifier.name() + Localisation::FracTexte(text, 2)
                                : text;
    Fncts::BeepNbT(1);
    Fncts::MyDialogBox(message, QString(), Localisation::Btn_Ok(), QString(), QString(), 1);
}

void WinMain::uncheckLoupeQuietly()
{
    // Without the check box's action: nothing was started, and nothing running is asked to quit.
    const bool wasInit = m_flags.initProg;
    m_flags.initProg = false;
    CheckBoxLoupe()->setChecked(false);
    m_flags.initProg = wasInit;
}

WinMain::LoupeLaunch WinMain::launchLoupe(bool ask)
{
    platform::Platform &system = platform::Platform::get();
    FileElement magnifier = LoupeElt;
    if (ask || !Fncts::PasNil_Existe_Alias(LoupeElt, true)) {
        const FileElement start = ask || !Fncts::PasNil_Monte(LoupeElt)
                                      ? FileElement(system.applicationsFolder())
                                      : LoupeElt.parent();
        const FileElement chosen = Fncts::MyDialogLoad(start, Localisation::Txt_SelectApplic(), QStringLiteral("app"));
        if (chosen.isNull())
            return LoupeLaunch::NotChosen;
        // Something picked under "All files" that cannot run is refused, not kept.
        if (AppCommand::of(chosen).isEmpty()) {
            sayLoupeCannotStart(chosen);
            return LoupeLaunch::Failed;
        }
        magnifier = chosen;
    }

    const QString program = AppCommand::program(magnifier);
    quint64 launch = magnifier == LoupeElt ? m_loupeLaunch : 0;
    // Launching a running application only brings it forward elsewhere; here it would start a
    // second copy, which the end of the run would quit along with the first.
    if (!system.programRuns(launch, program)) {
        launch = magnifier.launchAsApplication();
        if (launch == 0) {
            sayLoupeCannotStart(magnifier);
            return LoupeLaunch::Failed;
        }
    }
    takeLoupe(magnifier);
    if (launch != m_loupeLaunch) {
        system.forgetLaunch(m_loupeLaunch);
        m_loupeLaunch = launch;
    }

    // The wait handles no events: the magnifier settles before the program comes back in front.
    for (int i = 0; i < 6; ++i) {
        Fncts::Pause(10, false);
        if (system.programRuns(m_loupeLaunch, program))
            break;
    }
    Fncts::Pause(10, false);
    Fncts::AppliAuPplan();
    return LoupeLaunch::Launched;
}

bool WinMain::LaunchQuitLoupe(bool launch, bool ask)
{
    if (launch)
        return launchLoupe(ask) == LoupeLaunch::Launched;
    if (Fncts::PasNil_Existe_Alias(LoupeElt, true))
        quitLoupe();
    return false;
}

void WinMain::CheckBoxLoupe_Action()
{
    if (!m_flags.initProg)
        return;
    QCheckBox *box = CheckBoxLoupe();
    const bool checked = box->isChecked();
    // Alt as it is now, not as it was when the click was made.
    const bool ask = platform::Platform::get().altKey();
    if (!checked) {
        LaunchQuitLoupe(false, ask);
        return;
    }
    switch (launchLoupe(ask)) {
    case LoupeLaunch::Launched:
        break;
    case LoupeLaunch::NotChosen:
        // Unchecking runs this handler again, which asks the configured magnifier to quit.
        box->setChecked(false);
        break;
    case LoupeLaunch::Failed:
        // Said already; the magnifier that runs, if any, is left alone.
        uncheckLoupeQuietly();
        break;
    }
}

void WinMain::chooseMagnifierFromMenu()
{
    if (launchLoupe(true) != LoupeLaunch::Launched)
        return;
    QCheckBox *box = CheckBoxLoupe();
    if (box->isChecked())
        return;
    // Checked without its handler: the magnifier has just been launched.
    const bool wasInit = m_flags.initProg;
    m_flags.initProg = false;
    box->setChecked(true);
    m_flags.initProg = wasInit;
}

void WinMain::magnifierAtOpening()
{
    // Runs while initProg is false: the check box changes below launch nothing themselves.
    QCheckBox *box = CheckBoxLoupe();
    if (!Fncts::PasNil_Existe_Alias(LoupeElt, true)) {
        if (box->isChecked())
            box->setChecked(false);
        return;
    }
    LoupeWasRunning = loupeRuns();
    if (box->isChecked()) {
        // A magnifier that cannot start is said and left unchecked, so it is not tried again
        // at every start.
        if (!LoupeWasRunning && !LaunchQuitLoupe(true, false))
            box->setChecked(false);
    } else if (LoupeWasRunning) {
        // The magnifier the user has running counts as chosen.
        box->setChecked(true);
    }
}

void WinMain::magnifierAtClosing()
{
    // A magnifier that ran before the program started is the user's: it stays.
    if (CheckBoxLoupe()->isChecked() && !LoupeWasRunning)
        LaunchQuitLoupe(false, false);
}
