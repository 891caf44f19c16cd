// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

#include <optional>

namespace platform::x11 {

// Whether one of the processes shows a viewable top-level window, by the _NET_WM_PID its
// program wrote on it: the windows a window manager lists in _NET_CLIENT_LIST, or the root's own
// children where none does. None without an X11 connection.
std::optional<bool> processWindowShown(const QList<qint64> &processes);

} // namespace platform::x11
