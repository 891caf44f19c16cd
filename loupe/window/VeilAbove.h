// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>

class QWidget;
struct xcb_connection_t;

namespace loupe {

// Keeps the loupe's window above the veil: a full-screen veil sits in a window manager's layer
// over "stay on top" windows, and only a window transient for it goes along. The veil is looked
// for again every second, so that one shown later, made anew or gone is followed.
class VeilAbove : public QObject {
public:
    VeilAbove(QWidget *window, xcb_connection_t *connection, QObject *parent = nullptr);
    // One look, as the timer makes them.
    void look();
    // The veil's window the loupe is transient for; 0 for none.
    std::uint32_t owner() const { return m_owner; }

private:
    QWidget *m_window;
    xcb_connection_t *m_connection;
    std::uint32_t m_root;
    std::uint32_t m_owner = 0;
    QTimer m_timer;
};

} // namespace loupe
