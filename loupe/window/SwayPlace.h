// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPoint>
#include <QTimer>

class QWidget;

// Puts the loupe where it was on sway, which centres a floating X11 window at each map and
// ignores its requests to move: the place is asked of sway once sway knows the window.
class SwayPlace : public QObject {
public:
    explicit SwayPlace(QWidget *window);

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
