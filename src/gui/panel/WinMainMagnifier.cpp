#include "gui/panel/WinMain.h"

#include "gui/platform/Platform.h"
#include "core/text/Localisation.h"
#include "gui/util/AppFlags.h"
#include "gui/util/Fncts.h"

#include <QCheckBox>

// The companion magnifier: launched with the program when the check box says so, quit with it
// unless the user had it running before.

namespace {

// The name the magnifier runs under: the program a desktop entry runs, else the file's name
// without its extension.
QString magnifierName(const FileElement &magnifier)
{
    return Fncts::applicationName(magnifier);
}

bool magnifierRuns(const FileElement &magnifier)
{
    return !platform::Platform::get().processesNamed(magnifierName(magnifier)).isEmpty();
}

} // namespace

bool WinMain::LaunchQuitLoupe(bool launch, bool ask)
{
    platform::Platform &system = platform::Platform::get();
    if (!launch) {
        if (Fncts::PasNil_Existe_Alias(LoupeElt, true))
            system.terminateProcesses(magnifierName(LoupeElt));
        return false;
    }

    bool ok = Fncts::PasNil_Existe_Alias(LoupeElt, true);
    if (ask || !ok) {
        const FileElement start = ask || !Fncts::PasNil_Monte(LoupeElt)
                                      ? FileElement(system.applicationsFolder())
                                      : LoupeElt.parent();
        const FileElement chosen = Fncts::MyDialogLoad(start, Localisation::Txt_SelectApplic(), QStringLiteral("app"));
        ok = !chosen.isNull();
        if (ok)
            LoupeElt = chosen;
    }
    if (!ok)
        return false;

    // Launching a running application only brings it forward elsewhere; here it would start a
    // second copy, which the end of the run would quit along with the first.
    if (!magnifierRuns(LoupeElt))
        LoupeElt.launchAsApplication();

    // The wait handles no events: the magnifier settles before the program comes back in front.
    for (int i = 0; i < 6; ++i) {
        Fncts::Pause(10, false);
        if (magnifierRuns(LoupeElt))
            break;
    }
    Fncts::Pause(10, false);
    Fncts::AppliAuPplan();
    return true;
}

void WinMain::CheckBoxLoupe_Action()
{
    if (!m_flags.initProg)
        return;
    QCheckBox *box = CheckBoxLoupe();
    const bool checked = box->isChecked();
    // Alt as it is now, not as it was when the click was made.
    const bool launched = LaunchQuitLoupe(checked, platform::Platform::get().altKey());
    // Unchecking runs this handler again, which asks the configured magnifier to quit.
    if (checked && !launched)
        box->setChecked(false);
}

void WinMain::chooseMagnifierFromMenu()
{
    if (!LaunchQuitLoupe(true, true))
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
    LoupeWasRunning = magnifierRuns(LoupeElt);
    if (box->isChecked()) {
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
