// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class WinTransp;

// The panel is a palette: the measurement's keys typed while it has the keyboard act on the veil,
// as if the veil had it, and never reach the panel's controls. Its menu bar keeps its own keys.
class PanelKeys : public QObject {
public:
    // Watches the whole application; lives as long as the panel, its parent.
    PanelKeys(QWidget &panel, WinTransp &veil);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_panel;
    QPointer<WinTransp> m_veil;
};
