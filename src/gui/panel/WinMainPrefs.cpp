/*
 * Loads and saves the panel's settings file in the preferences folder. PrefsCharger starts from
 * defaults, applies each parsed line to a working Settings while setting some controls at once,
 * then checks the panel and veil places against the main screen and applies the opacity.
 * PrefsSauver gathers the same settings from the controls and writes them through
 * writePrefsFileAtomically. Paths are kept only for mounted items; stored paths on the program's
 * volume are expanded on load.
 */
#include "gui/panel/WinMain.h"

#include "gui/platform/Platform.h"
#include "core/prefs/PrefsChecks.h"
#include "core/prefs/PrefsFile.h"
#include "core/prefs/PrefsFormat.h"
#include "gui/util/AppFlags.h"
#include "gui/util/Fncts.h"
#include "gui/veil/WinTransp.h"

#include <QCheckBox>
#include <QSlider>
#include <QToolButton>

namespace {
// Settings paths that begin with ":" lie on the volume that holds the program.
QString applicationVolumeName()
{
    const FileElement folder(platform::Platform::get().applicationDirPath());
    if (folder.isNull())
        return {};
    const FileElement volume = Fncts::Volume_f(folder);
    // An empty name when the program's folder or its volume cannot be found.
    return volume.isNull() ? QString() : volume.name();
}

QString storedPath(const FileElement &element)
{
    // An item that is not mounted is stored as an empty path.
    return Fncts::PasNil_Monte(element) ? Prefs::pathValue(element.absolutePath()) : QString();
}

QSize screenSize()
{
    return platform::Platform::get().mainScreenGeometry().size();
}
} // namespace

bool WinMain::PrefsCharger()
{
    platform::Platform &system = platform::Platform::get();
    Prefs::Settings working;
    // Defaults before reading: no magnifier, and the pictures folder for the picture chooser.
    LoupeElt = FileElement();
    ImgFondElt = FileElement(system.picturesFolder());
    bool result = true;

    Prefs::removeSaveLeftovers(DossierPref.path());
    const Prefs::ReadResult file = Prefs::readPrefsLines(Prefs::prefsFilePath(DossierPref.path()));
    // A file that exists but cannot be read: only the opacity is applied, and true is returned as
    // on a first start, so the windows keep their places.
    if (file.exists && !file.ok) {
        Fncts::BeepNbT(3);
        Fncts::errorReport(QStringLiteral("PrefsCharger, problem while reading file!"));
        SliderTransp()->setValue(Prefs::clampSlider(working.slider));
        m_veil.TranspWin(qint16(SliderTransp()->value()));
        return true;
    }
    if (file.exists) {
        const QString appVolume = applicationVolumeName();
        for (const Prefs::Line &line : Prefs::parseLines(file.lines)) {
            Prefs::readLine(working, line);
            // Keys applied after the last line only update working here; the rest also set their
            // control now.
            if (Prefs::keyRow(line.key).applied == Prefs::Applied::AfterLastLine)
                continue;
            switch (line.key) {
            case Prefs::Key::DisclosTriangle:
                // Folds at once, so the place check below sees the folded height.
                if (!Prefs::isTrue(line.value))
                    DisclosTriang()->setChecked(false);
                break;
            case Prefs::Key::LancerLoupe:
                CheckBoxLoupe()->setChecked(Prefs::isTrue(line.value));
                break;
            case Prefs::Key::CheminLoupe:
            case Prefs::Key::CheminImageFond: {
                const QString path = Prefs::expandAppVolumePath(line.value, appVolume);
                const FileElement item = Fncts::GetFitemAbsPath(path, false);
                // A path whose item does not exist leaves the default in place.
                if (Fncts::PasNil_Existe_Alias(item, true))
                    (line.key == Prefs::Key::CheminLoupe ? LoupeElt : ImgFondElt) = item;
                break;
            }
            default:
                break;
            }
        }
        // A settings file was read, so this is not a first start.
        result = false;
    }

    const QSize screen = screenSize();
    // The saved places are checked against the main screen size, the panel's with its own size,
    // before use.
    const QPoint panelPlace = Prefs::checkedPanelPlace(working.panelTopLeft, size(), screen);
    setGeometry(QRect(panelPlace, size()));

    const Prefs::VeilBounds bounds = Prefs::checkedVeilBounds(working.veilBounds, screen);
    WinTransp &veil = m_veil;
    veil.setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    if (working.fullScreen)
        veil.setWindowState(veil.windowState() | Qt::WindowFullScreen);

    SliderTransp()->setValue(Prefs::clampSlider(working.slider));
    veil.TranspWin(qint16(SliderTransp()->value()));

    // When m_flags.DisqueDem exists and no magnifier was found, the one beside the program becomes
    // the default.
    if (Fncts::PasNil_Existe_Alias(m_flags.DisqueDem, true) && !Fncts::PasNil_Existe_Alias(LoupeElt, true))
        LoupeElt = FileElement(system.applicationDirPath()).child(QStringLiteral("veilometer-loupe"), false);
    return result;
}

void WinMain::PrefsSauver()
{
    if (!Fncts::PasNil_Existe_Alias(DossierPref, true))
        return;
    Prefs::Settings snapshot;
    snapshot.panelTopLeft = geometry().topLeft();
    snapshot.triangleOpen = DisclosTriang()->isChecked();
    snapshot.slider = SliderTransp()->value();
    WinTransp &veil = m_veil;
    snapshot.fullScreen = veil.isFullScreen();
    // The windowed bounds, also while the veil covers the screen.
    const QRect bounds = snapshot.fullScreen ? veil.normalGeometry() : veil.geometry();
    snapshot.veilBounds = Prefs::VeilBounds{bounds.left(), bounds.top(), bounds.width(), bounds.height()};
    snapshot.launchLoupe = CheckBoxLoupe()->isChecked();
    snapshot.loupePath = storedPath(LoupeElt);
    snapshot.imagePath = storedPath(ImgFondElt);

    QString error;
    // A write that fails beeps three times and is reported; the panel carries on.
    if (!Prefs::writePrefsFileAtomically(Prefs::prefsFilePath(DossierPref.path()), Prefs::formatFile(snapshot),
                                         &error)) {
        Fncts::BeepNbT(3);
        Fncts::errorReport(QStringLiteral("PrefsSauver, problem while writing file!"));
    }
}
