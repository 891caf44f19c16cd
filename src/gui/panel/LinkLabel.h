// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/panel/PanelLabel.h"

// A label of the panel that behaves as a link: the pointing hand over it while it is enabled,
// and a click, a press and a release on it (its edges count as on it), reported with the Alt
// key as it is at the release.
class LinkLabel : public PanelLabel {
    Q_OBJECT
public:
    using PanelLabel::PanelLabel;

signals:
    void clicked(bool alt);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // A press on the label has not been released yet.
    bool m_pressed = false;
};
