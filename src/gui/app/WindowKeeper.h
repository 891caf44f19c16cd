// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

// Keeps the program's two windows usable whatever the window manager offers: the panel above
// the veil, no frame button that would leave the program without a visible panel, and a word to
// the user when the desktop cannot show the veil's opacity.
class WindowKeeper : public QObject {
    Q_OBJECT
public:
    explicit WindowKeeper(QObject *parent = nullptr);
    // Once both windows have their window-system settings, before they are first shown.
    void watch(QWidget *veil, QWidget *panel);

    // Tells the user once, on this account, that the veil cannot be translucent, when it is shown
    // below full opacity and no compositing manager runs.
    void checkOpacityShown(int percent);
    // From now on the note may show: the opening, and its own notes, are over.
    void programStarted();

signals:
    // The window manager's close box asked the veil to go: it is to be hidden, as the front
    // button hides it.
    void veilDismissed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void veilEvent(QEvent *event);
    void panelEvent(QEvent *event);
    void restorePanel();
    void keepPanelAbove();
    void restoreVeilPlace();

    QPointer<QWidget> m_veil;
    QPointer<QWidget> m_panel;
    // Where the veil was when hidden, until it is shown again in its place.
    QRect m_placeBeforeHide;
    int m_percent = 100;
    bool m_started = false;
    bool m_veilExposed = false;
    bool m_told = false;
};
