// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/panel/PanelSettings.h"

#include "gui/magnifier/Magnifier.h"
#include "gui/panel/WinMain.h"
#include "gui/platform/DesktopWindows.h"
#include "gui/platform/Folders.h"
#include "core/prefs/PrefsApply.h"
#include "core/prefs/PrefsChecks.h"
#include "core/prefs/PrefsFile.h"
#include "core/prefs/PrefsFormat.h"
#include "gui/util/FileElement.h"
#include "gui/util/Fncts.h"
#include "gui/veil/WinTransp.h"

namespace {
// Settings paths that begin with ":" lie on the volume that holds the program.
QString applicationVolumeName()
{
    // Empty when the program's folder is null or Volume_f gives a null volume; applyLines then
    // receives an empty volume name for paths that begin with ":".
    const FileElement folder(platform::folders().applicationDirPath());
    if (folder.isNull())
        return {};
    const FileElement volume = Fncts::Volume_f(folder);
    return volume.isNull() ? QString() : volume.name();
}

QString storedPath(const FileElement &element)
{
    // An element that PasNil_Monte rejects is written as an empty string; otherwise its absolute
    // path goes through Prefs::pathValue before formatting.
    return Fncts::PasNil_Monte(element) ? Prefs::pathValue(element.absolutePath()) : QString();
}

FileElement userOrBesideFolder()
{
    // The user's preferences folder is used when it is non-empty and passes PasNil_Existe_Alias;
    // otherwise a VeilometerPrefs child of the program's folder, which may not exist yet. A null
    // element comes back when the program's folder path is empty too.
    const QString userFolder = platform::folders().preferencesFolder();
    if (!userFolder.isEmpty() && Fncts::PasNil_Existe_Alias(FileElement(userFolder), true))
        return FileElement(userFolder);
    const QString beside = platform::folders().applicationDirPath();
    if (beside.isEmpty())
        return {};
    return FileElement(beside).child(QStringLiteral("VeilometerPrefs"), false);
}
} // namespace

PanelSettings::PanelSettings(const FileElement &startupDisk, WinMain &panel, WinTransp &veil, Magnifier &magnifier,
                             QObject *parent)
    : QObject(parent), m_startupDisk(startupDisk), m_panel(panel), m_veil(veil), m_magnifier(magnifier)
{
}

bool PanelSettings::settleFolder()
{
    // Set even when the result is false, and must be set before PrefsCharger, which uses its path
    // without checking it.
    m_dossierPref = userOrBesideFolder();
    // A failure to make it is not reported here: the test below decides.
    if (!m_dossierPref.isNull() && !m_dossierPref.exists())
        platform::folders().makeFolder(m_dossierPref.path());
    // The result reflects the folder after the attempt to make it.
    return Fncts::PasNil_Existe_Alias(m_dossierPref, true);
}

bool PanelSettings::PrefsCharger()
{
    // References into the magnifier and the panel: offerPath and the fallback at the end write
    // straight into their fields. The loupe starts null and the picture at the pictures folder
    // until the file names usable ones.
    FileElement &loupe = m_magnifier.LoupeElt;
    FileElement &picture = m_panel.ImgFondElt;
    loupe = FileElement();
    picture = FileElement(platform::folders().picturesFolder());

    Prefs::removeSaveLeftovers(m_dossierPref.path());
    const Prefs::ReadResult file = Prefs::readPrefsLines(Prefs::prefsFilePath(m_dossierPref.path()));
    // A file that exists but cannot be read gets three beeps and a report, and only the clamped
    // default slider is applied. Placement is skipped, and true is returned as it would be for a
    // missing file.
    if (file.exists && !file.ok) {
        Fncts::BeepNbT(3);
        Fncts::errorReport(QStringLiteral("PrefsCharger, problem while reading file!"));
        m_panel.setOpacityPercent(Prefs::clampSlider(Prefs::Settings().slider));
        m_veil.TranspWin(qint16(m_panel.opacityPercent()));
        return true;
    }

    // Defaults stand when there is no file; placement below still runs on them.
    Prefs::Settings working;
    if (file.exists) {
        Prefs::LineActions actions;
        // Folds at once, so that the place check below sees the folded height.
        actions.foldPanel = [this] { m_panel.setUnfolded(false); };
        actions.setLaunchLoupe = [this](bool checked) { m_panel.setLoupeChecked(checked); };
        // Only a path whose element passes PasNil_Existe_Alias replaces anything. CheminLoupe goes
        // to the loupe and every other key to the picture.
        actions.offerPath = [&loupe, &picture](Prefs::Key key, const QString &path) {
            const FileElement item = Fncts::GetFitemAbsPath(path, false);
            if (Fncts::PasNil_Existe_Alias(item, true))
                (key == Prefs::Key::CheminLoupe ? loupe : picture) = item;
        };
        working = Prefs::applyLines(Prefs::parseLines(file.lines), applicationVolumeName(), actions);
    }

    // Uses the panel's current size, which is the folded one if foldPanel ran, and the main
    // screen's size.
    const Prefs::Placement placed =
        Prefs::placeAfterLastLine(working, m_panel.size(), platform::desktop().mainScreenGeometry().size());
    m_panel.setGeometry(QRect(placed.panelTopLeft, m_panel.size()));
    const Prefs::VeilBounds &bounds = placed.veil;
    m_veil.setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
    // Full screen is requested only after the windowed bounds are set.
    if (placed.fullScreen)
        platform::desktop().setFullScreen(&m_veil);
    // The veil takes the value the panel holds after setting it, so the two agree.
    m_panel.setOpacityPercent(placed.slider);
    m_veil.TranspWin(qint16(m_panel.opacityPercent()));

    // A usable startup disk with no usable loupe defaults the loupe to veilometer-loupe beside the
    // program, without checking that it exists.
    if (Fncts::PasNil_Existe_Alias(m_startupDisk, true) && !Fncts::PasNil_Existe_Alias(loupe, true))
        loupe = FileElement(platform::folders().applicationDirPath()).child(QStringLiteral("veilometer-loupe"), false);
    // False whenever a file existed and was read, even if none of its lines applied.
    return !file.exists;
}

void PanelSettings::PrefsSauver()
{
    // Nothing is written when settleFolder failed or the folder no longer passes the check.
    if (!Fncts::PasNil_Existe_Alias(m_dossierPref, true))
        return;
    Prefs::Settings snapshot;
    snapshot.panelTopLeft = m_panel.geometry().topLeft();
    snapshot.triangleOpen = m_panel.isUnfolded();
    snapshot.slider = m_panel.opacityPercent();
    snapshot.fullScreen = platform::desktop().isFullScreen(&m_veil);
    // The windowed bounds, also while the veil covers the screen.
    const QRect bounds = snapshot.fullScreen ? platform::desktop().windowedGeometry(&m_veil) : m_veil.geometry();
    snapshot.veilBounds = Prefs::VeilBounds{bounds.left(), bounds.top(), bounds.width(), bounds.height()};
    snapshot.launchLoupe = m_panel.isLoupeChecked();
    snapshot.loupePath = storedPath(m_magnifier.LoupeElt);
    snapshot.imagePath = storedPath(m_panel.ImgFondElt);

    // The writer's message lands in error, but a failure only beeps and sends a fixed report.
    QString error;
    if (!Prefs::writePrefsFileAtomically(Prefs::prefsFilePath(m_dossierPref.path()), Prefs::formatFile(snapshot),
                                         &error)) {
        Fncts::BeepNbT(3);
        Fncts::errorReport(QStringLiteral("PrefsSauver, problem while writing file!"));
    }
}
