// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/util/FramePacer.h"

#include <QObject>

class QWidget;

// Paints a window at most once a frame of its screen, whatever its widgets ask: labels rewritten
// at every pointer move would otherwise repaint and send the window to the X server at every
// move. The widgets' texts change at once; only the painting waits. For windows that never ask
// for a synchronous repaint(), which this would delay too.
class RepaintPacer : public QObject {
public:
    explicit RepaintPacer(QWidget *window);
    bool pending() const { return m_pacer.pending(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paint();

    QWidget *m_window;
    bool m_inFilter = false;
    bool m_letThrough = false;
    bool m_sending = false;
    FramePacer m_pacer;
};
