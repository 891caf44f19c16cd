// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/panel/PanelOpenClose.h"

#include "gui/util/Lifecycle.h"
#include "gui/magnifier/Magnifier.h"
#include "gui/panel/PanelCommands.h"
#include "gui/panel/PanelSettings.h"
#include "gui/panel/WinMain.h"
#include "gui/platform/DesktopWindows.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/System.h"
#include "core/text/Localisation.h"
#include "gui/update/VersionCheck.h"
#include "gui/update/WebLinks.h"
#include "gui/util/Fncts.h"
#include "gui/veil/WinTransp.h"

PanelOpenClose::PanelOpenClose(Lifecycle &lifecycle, const Parts &parts, QObject *parent)
    : QObject(parent), m_lifecycle(lifecycle), m_parts(parts)
{
}

void PanelOpenClose::openPanel()
{
    WinMain &panel = m_parts.panel;
    WinTransp &veil = m_parts.veil;
    m_lifecycle.setState(Lifecycle::State::Starting);
    // The system may end the program too (logout, kill, a closed terminal): settings are kept,
    // and the magnifier about to start goes with it. Watched before anything of the opening that
    // can be slow; a request meanwhile waits for the opening's end.
    m_opening = true;
    platform::system().watchTermination();

    if (!m_parts.settings.settleFolder()) {
        platform::dialogs().beep();
        platform::dialogs().messageBox(
            QStringLiteral("Error !\nPlease contact the authors.\n\nImpossible to create the Preferences folder."));
        m_lifecycle.setState(Lifecycle::State::Running);
        m_opening = false;
        panel.close();
        return;
    }

    panel.putNameInFrontTip();
    const bool firstStart = m_parts.settings.PrefsCharger();
    veil.AjouImgDeFond(panel.ImgFondElt, false);
    veil.show();
    panel.show();
    m_parts.commands.ChgtPleinEcr(platform::desktop().isFullScreen(&veil));
    m_parts.magnifier.atOpening(panel.isLoupeChecked());
    // Below 5 % the veil counts as invisible. Still starting: the button's action stays idle.
    panel.setFrontPressed(panel.opacityPercent() >= 5);
    panel.showBuildLabel();
    m_parts.versionCheck.AlertVerAjour = true;
    m_lifecycle.setState(Lifecycle::State::Running);
    m_opening = false;
    if (m_closeAfterOpening) {
        QMetaObject::invokeMethod(this, &PanelOpenClose::closeProgram, Qt::QueuedConnection);
        return;
    }

    if (firstStart
        && Fncts::MyDialogBox(Localisation::Txt_NotesInfos(), QString(), Localisation::Btn_Ok(),
                              Localisation::Btn_FAQ(), QString(), 0)
               == 2)
        WebLinks::openFaq();
}

void PanelOpenClose::closePanel()
{
    m_lifecycle.setState(Lifecycle::State::Closing);
    m_parts.magnifier.atClosing(m_parts.panel.isLoupeChecked());
    m_parts.settings.PrefsSauver();
    platform::system().quit(0);
}

void PanelOpenClose::closeProgram()
{
    if (m_opening) {
        m_closeAfterOpening = true;
        return;
    }
    if (m_closed)
        return;
    m_closed = true;
    closePanel();
    m_parts.panel.hide();
}
