// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/panel/PanelCommands.h"

#include "gui/panel/WinMain.h"
#include "gui/platform/DesktopWindows.h"
#include "gui/platform/System.h"
#include "core/text/Localisation.h"
#include "gui/util/AppFlags.h"
#include "gui/util/Fncts.h"
#include "gui/veil/WinTransp.h"

#include <QScreen>

PanelCommands::PanelCommands(AppFlags &flags, WinMain &panel, WinTransp &veil, QObject *parent)
    : QObject(parent), m_flags(flags), m_panel(panel), m_veil(veil)
{
}

void PanelCommands::SliderTransp_ValueChanged(int percent)
{
    // The settings set the slider during the start and apply the opacity themselves.
    if (!m_flags.initProg)
        return;
    m_veil.TranspWin(qint16(percent));
}

void PanelCommands::ChgBevButtFront(bool pressed)
{
    if (m_panel.isFrontPressed() == pressed)
        return;
    m_panel.setFrontPressedQuietly(pressed);
    m_flags.initProg = true;
}

void PanelCommands::BevButtFront_Action(bool pressed, bool alt)
{
    if (!m_flags.initProg)
        return;
    if (pressed) {
        if (alt) {
            ChgBevButtFront(false);
            return;
        }
        // An invisible veil is not brought forward; the program is.
        if (m_panel.opacityPercent() < 5)
            ChgBevButtFront(false);
        else
            m_veil.show();
        Fncts::AppliAuPplan();
    } else if (alt) {
        ChgtPleinEcr(!platform::desktop().isFullScreen(&m_veil));
        ChgBevButtFront(true);
    } else {
        m_veil.hide();
    }
}

void PanelCommands::BevButtImgFd_Action(bool alt)
{
    if (!m_flags.initProg)
        return;
    if (!m_panel.isFrontPressed()) {
        if (m_panel.opacityPercent() >= 5)
            m_veil.show();
        Fncts::AppliAuPplan();
    }
    if (alt) {
        m_veil.EffImgDeFond();
        return;
    }
    m_flags.DrapDlgBox = true;
    const FileElement chosen =
        Fncts::MyDialogLoad(m_panel.ImgFondElt, Localisation::Txt_SelectImgFond(), QStringLiteral("images/pdf"));
    m_veil.AjouImgDeFond(chosen, true);
    m_flags.DrapDlgBox = false;
}

void PanelCommands::rememberPicture(const FileElement &file)
{
    m_panel.ImgFondElt = file;
}

void PanelCommands::forgetPicture()
{
    // The chooser opens next time in the folder of the picture taken away.
    FileElement &picture = m_panel.ImgFondElt;
    if (Fncts::PasNil_Existe_Alias(picture, true) && !picture.isFolder())
        picture = picture.parent();
}

void PanelCommands::ChgtPleinEcr(bool fullScreen)
{
    WinTransp &veil = m_veil;
    // Limits frozen at the full-screen size would keep the window manager from giving the
    // earlier bounds back.
    if (!fullScreen)
        veil.setFreeSizeLimits();
    platform::DesktopWindows &desktop = platform::desktop();
    if (desktop.isFullScreen(&veil) != fullScreen) {
        const QRect windowed = desktop.windowedGeometry(&veil);
        if (fullScreen)
            desktop.showFullScreen(&veil);
        else
            desktop.showNormal(&veil);
        platform::system().processEvents();
        // Not every window manager gives the earlier bounds back by itself.
        if (!fullScreen && windowed.isValid() && veil.geometry() != windowed)
            veil.setGeometry(windowed);
    }
    if (fullScreen) {
        waitForWindowManager(veil, veil.screen() ? veil.screen()->geometry().size() : veil.size());
        veil.setSizeLimits(veil.size(), veil.size());
    } else {
        veil.setFreeSizeLimits();
    }
}

void PanelCommands::waitForWindowManager(QWidget &window, QSize size)
{
    // The window manager resizes a window after the request, not during it; the size frozen
    // must be the one it gives. Bounded, for a desktop without full screen.
    for (int i = 0; i < 60 && window.isVisible() && window.size() != size; ++i)
        Fncts::Pause(1, true);
}
