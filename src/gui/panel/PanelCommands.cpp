// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/panel/PanelCommands.h"

#include "gui/util/Lifecycle.h"
#include "gui/panel/WinMain.h"
#include "gui/platform/DesktopWindows.h"
#include "gui/platform/System.h"
#include "core/text/Localisation.h"
#include "gui/util/Fncts.h"
#include "gui/veil/WinTransp.h"

#include <QScreen>

PanelCommands::PanelCommands(Lifecycle &lifecycle, WinMain &panel, WinTransp &veil, QObject *parent)
    : QObject(parent), m_lifecycle(lifecycle), m_panel(panel), m_veil(veil)
{
    m_windowManager.setInterval(1000 / 60);
    connect(&m_windowManager, &QTimer::timeout, this, &PanelCommands::freezeStep);
}

void PanelCommands::SliderTransp_ValueChanged(int percent)
{
    // The settings set the slider during the start and apply the opacity themselves.
    if (!m_lifecycle.controlsLive())
        return;
    m_veil.TranspWin(qint16(percent));
}

void PanelCommands::BevButtFront_Action(bool pressed, bool alt)
{
    if (!m_lifecycle.controlsLive())
        return;
    if (pressed) {
        if (alt) {
            m_panel.setFrontPressedQuietly(false);
            return;
        }
        // An invisible veil is not brought forward; the program is.
        if (m_panel.opacityPercent() < 5)
            m_panel.setFrontPressedQuietly(false);
        else
            m_veil.show();
        Fncts::AppliAuPplan();
    } else if (alt) {
        ChgtPleinEcr(!platform::desktop().isFullScreen(&m_veil));
        m_panel.setFrontPressedQuietly(true);
    } else {
        m_veil.hide();
    }
}

void PanelCommands::BevButtImgFd_Action(bool alt)
{
    if (!m_lifecycle.controlsLive())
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
    const FileElement chosen =
        Fncts::MyDialogLoad(m_panel.ImgFondElt, Localisation::Txt_SelectImgFond(), QStringLiteral("images/pdf"));
    m_veil.AjouImgDeFond(chosen, true);
}

void PanelCommands::rememberPicture(const FileElement &file) { m_panel.ImgFondElt = file; }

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
    m_windowManager.stop();
    if (!fullScreen)
        veil.setFreeSizeLimits();
    platform::DesktopWindows &desktop = platform::desktop();
    if (desktop.isFullScreen(&veil) != fullScreen) {
        const QRect windowed = desktop.windowedGeometry(&veil);
        if (fullScreen)
            desktop.showFullScreen(&veil);
        else
            desktop.showNormal(&veil);
        // Not every window manager gives the earlier bounds back by itself: once the request
        // has been handled, the bounds are set again where it did not.
        if (!fullScreen && windowed.isValid())
            QTimer::singleShot(0, &veil, [&veil, windowed] {
                if (!platform::desktop().isFullScreen(&veil) && veil.geometry() != windowed)
                    veil.setGeometry(windowed);
            });
    }
    if (fullScreen)
        freezeOnceFullScreen();
    else
        veil.setFreeSizeLimits();
}

void PanelCommands::freezeOnceFullScreen()
{
    m_ticksWaited = 0;
    freezeStep();
    if (m_ticksWaited > 0)
        m_windowManager.start();
}

void PanelCommands::freezeStep()
{
    WinTransp &veil = m_veil;
    const QSize full = veil.screen() ? veil.screen()->geometry().size() : veil.size();
    // Bounded, for a desktop without full screen.
    if (veil.isVisible() && veil.size() != full && m_ticksWaited < 60) {
        ++m_ticksWaited;
        return;
    }
    m_windowManager.stop();
    veil.setSizeLimits(veil.size(), veil.size());
}
