// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>

class QWidget;

namespace platform {

// The screen's pixels under window, in device pixels, Format_RGB32, one pixel per device pixel
// of the window (black where the window lies off its screen); a null image where the screen
// cannot be read. A window that is a SeeThrough and is composited steps aside for one frame;
// any other is grabbed as the screen shows it, itself included.
QImage grabBeneath(QWidget *window);

} // namespace platform
