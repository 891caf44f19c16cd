// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;

namespace platform {

// Gives a floating window on sway the place the program asked for: sway centres it at each map.
// The place is taken when the window is shown and asked of sway as soon as sway knows the window.
class SwayPlacement : public QObject {
public:
    explicit SwayPlacement(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tryMove();

    QWidget *m_window;
    QPoint m_wanted;
    QTimer m_timer;
    int m_triesLeft = 0;
    bool m_correcting = false;
};

} // namespace platform
