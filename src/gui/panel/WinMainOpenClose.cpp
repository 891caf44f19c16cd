/*
 * Opens and closes the main panel. Event_Open finds or makes the preferences folder, closing at
 * once if it cannot, then loads the settings, shows the veil and the panel, sets up the magnifier
 * and the build label, and only then sets initProg so the control handlers act. Event_Close clears
 * initProg first, quits a magnifier the program started, saves the settings and quits;
 * closeProgram runs it at most once.
 */
#include "gui/panel/WinMain.h"

#include "gui/panel/PanelLabel.h"
#include "gui/platform/Platform.h"
#include "core/text/Localisation.h"
#include "gui/update/WebSite.h"
#include "core/util/BuildLabel.h"
#include "gui/util/AppFlags.h"
#include "gui/util/Fncts.h"
#include "gui/veil/WinTransp.h"

#include <QSlider>
#include <QSysInfo>
#include <QToolButton>

namespace {
// The longest form of the build label that the label shows whole in its font.
QString fittingBuildLabel(const PanelLabel &label)
{
    const QStringList labels = buildLabels(QSysInfo::buildCpuArchitecture());
    for (const QString &text : labels) {
        if (label.fontMetrics().horizontalAdvance(text) <= label.contentsRect().width())
            return text;
    }
    // When no form fits, the last one is shown, even if cut.
    return labels.last();
}

FileElement preferencesFolder()
{
    platform::Platform &system = platform::Platform::get();
    const QString userFolder = system.preferencesFolder();
    // The user's preferences folder when it exists; otherwise a folder named VeilometerPrefs
    // beside the program, not created here.
    if (!userFolder.isEmpty() && Fncts::PasNil_Existe_Alias(FileElement(userFolder), true))
        return FileElement(userFolder);
    const QString beside = system.applicationDirPath();
    if (beside.isEmpty())
        return {};
    return FileElement(beside).child(QStringLiteral("VeilometerPrefs"), false);
}
} // namespace

void WinMain::Event_Open()
{
    // Clears the press flags of the links and readouts, so a release with no press before it does
    // nothing.
    OnStxtBuild = OnStxtNomProg = OnStxtTaillRect = OnStxtVersion = false;
    AppFlags &app = m_flags;
    app.DrapDlgBox = false;

    DossierPref = preferencesFolder();
    if (!DossierPref.isNull() && !DossierPref.exists())
        platform::Platform::get().makeFolder(DossierPref.path());

    if (!Fncts::PasNil_Existe_Alias(DossierPref, true)) {
        platform::Platform::get().beep();
        platform::Platform::get().messageBox(QStringLiteral(
            "Error !\nPlease contact the authors.\n\nImpossible to create the Preferences folder."));
        app.DrapMenu = true;
        emit menusNeedUpdate();
        app.initProg = true;
        close();
        return;
    }

    const QString frontTip = Localisation::Btn_AppFront_HT();
    BevButtFront()->setToolTip(Localisation::shown(Localisation::FracTexte(frontTip, 1) + QStringLiteral("Veilometer")
                                                    + Localisation::FracTexte(frontTip, 2)));

    // True when no settings file was read, which later shows the notes of a first start.
    const bool firstStart = PrefsCharger();
    WinTransp &veil = m_veil;
    veil.AjouImgDeFond(ImgFondElt, false);
    veil.show();
    show();
    ChgtPleinEcr(veil.isFullScreen());
    magnifierAtOpening();
    BevButtFront()->setChecked(SliderTransp()->value() >= 5);
    StaticTextBuild()->setText(fittingBuildLabel(*StaticTextBuild()));
    AlertVerAjour = true;
    app.DrapMenu = true;
    emit menusNeedUpdate();
    // From here on the handlers act on user changes; every control set above was set without them.
    app.initProg = true;

    // The system may end the program too (logout, kill, a closed terminal): settings are kept.
    platform::Platform::get().watchTermination();

    // The dialog gives 2 for its second button, FAQ, which opens the FAQ page.
    if (firstStart
        && Fncts::MyDialogBox(Localisation::Txt_NotesInfos(), QString(), Localisation::Btn_Ok(),
                              Localisation::Btn_FAQ(), QString(), 0)
               == 2)
        platform::Platform::get().openUrl(WebSite::faqPage());
}

void WinMain::Event_Close()
{
    m_flags.initProg = false;
    magnifierAtClosing();
    PrefsSauver();
    platform::Platform::get().quit(0);
}

void WinMain::closeProgram()
{
    // A second call does nothing, so settings are saved and the magnifier quit only once.
    if (m_closed)
        return;
    m_closed = true;
    Event_Close();
    hide();
}
