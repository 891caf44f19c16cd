// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/app/WindowKeeper.h"

#include "gui/app/CompositorNote.h"
#include "gui/platform/DesktopWindows.h"
#include "gui/platform/Dialogs.h"

#include <QCloseEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
const QString CompositorNoteMark = QStringLiteral("compositor-note-shown");
constexpr int PlaceSettleMs = 1000;
} // namespace

WindowKeeper::WindowKeeper(QObject *parent) : QObject(parent) {}

void WindowKeeper::watch(QWidget *veil, QWidget *panel)
{
    m_veil = veil;
    m_panel = panel;
    // The veil is resized by the user, never minimised, maximised or closed from its frame.
    platform::desktop().setWindowFunctions(veil, platform::WindowFunctions{true, false, false, false});
    // The panel's close box ends the program; it has no other frame button.
    platform::desktop().setWindowFunctions(panel, platform::WindowFunctions{false, false, false, true});
    platform::desktop().keepAbove(panel, veil);
    veil->installEventFilter(this);
    panel->installEventFilter(this);
    // The window manager has taken the veil in once it is exposed.
    if (QWindow *handle = veil->windowHandle())
        handle->installEventFilter(this);
}

bool WindowKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (m_veil && watched == m_veil->windowHandle()) {
        if (event->type() == QEvent::Expose && m_veil->windowHandle()->isExposed() && !m_veilExposed) {
            m_veilExposed = true;
            keepPanelAbove();
        }
    } else if (watched == m_veil) {
        if (event->type() == QEvent::Close) {
            // The program never closes its veil (it ends with the program); the frame's close
            // box hides it instead.
            event->ignore();
            emit veilDismissed();
            return true;
        }
        veilEvent(event);
    } else if (watched == m_panel) {
        panelEvent(event);
    }
    return false;
}

void WindowKeeper::veilEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        checkOpacityShown(m_percent);
        // A move the user makes later is theirs.
        if (m_placeBeforeHide.isValid())
            QTimer::singleShot(PlaceSettleMs, this, [this] { m_placeBeforeHide = QRect(); });
        restoreVeilPlace();
        break;
    case QEvent::Hide:
        m_veilExposed = false;
        m_placeBeforeHide = platform::desktop().isFullScreen(m_veil) ? QRect() : m_veil->geometry();
        break;
    case QEvent::Move:
        restoreVeilPlace();
        break;
    case QEvent::WindowActivate:
    case QEvent::MouseButtonPress:
        // Some window managers (sway) raise a window at each click in it, focused or not.
        keepPanelAbove();
        break;
    case QEvent::WindowStateChange:
        if (m_veil->isMinimized()) {
            // Window managers minimise a window's transients with it, which would leave no
            // panel on screen: the veil is not minimised.
            QTimer::singleShot(0, this, [this] {
                if (m_veil && m_veil->isMinimized())
                    m_veil->setWindowState(m_veil->windowState() & ~Qt::WindowMinimized);
                restorePanel();
            });
        }
        break;
    default:
        break;
    }
}

void WindowKeeper::restoreVeilPlace()
{
    // Some window managers (mutter) take a window shown again off its place by its frame's
    // height: it is put back, once.
    if (!m_placeBeforeHide.isValid() || !m_veil->isVisible() || m_veil->geometry() == m_placeBeforeHide)
        return;
    const QRect place = m_placeBeforeHide;
    m_placeBeforeHide = QRect();
    QTimer::singleShot(0, this, [this, place] {
        if (m_veil && m_veil->isVisible() && !platform::desktop().isFullScreen(m_veil))
            m_veil->setGeometry(place);
    });
}

void WindowKeeper::keepPanelAbove()
{
    if (m_veil && m_panel)
        platform::desktop().keepAbove(m_panel, m_veil);
}

void WindowKeeper::panelEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange && m_panel->isMinimized())
        QTimer::singleShot(0, this, &WindowKeeper::restorePanel);
}

void WindowKeeper::restorePanel()
{
    if (!m_panel || !m_panel->isVisible())
        return;
    if (m_panel->isMinimized())
        m_panel->setWindowState(m_panel->windowState() & ~Qt::WindowMinimized);
    m_panel->raise();
}

void WindowKeeper::programStarted()
{
    m_started = true;
    checkOpacityShown(m_percent);
}

void WindowKeeper::checkOpacityShown(int percent)
{
    m_percent = percent;
    if (!m_started || m_told || percent >= 100 || !m_veil || !m_veil->isVisible())
        return;
    if (platform::desktop().compositorRunning())
        return;
    m_told = true;
    if (platform::dialogs().firstTime(CompositorNoteMark))
        platform::dialogs().showNote(compositorNoteText());
}
