// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/util/FramePacer.h"

#include <QRegion>

class QWidget;

// The veil's repaints: what changed, in device pixels, gathered and repainted at most once a
// frame, in the logical pixels Qt repaints in.
class VeilRepaint {
public:
    explicit VeilRepaint(QWidget *veil);

    void damage(const QRegion &device);
    bool pending() const { return m_pacer.pending(); }
    // A paint began: a frame goes out now.
    void painted() { m_pacer.painted(); }

private:
    QWidget *m_veil;
    QRegion m_damage; // asked for, waiting for its frame
    FramePacer m_pacer;
};
