// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QWidget;

namespace platform {

class BeneathRequest;

namespace x11 {

// Answers request with the screen's pixels under window, as grabBeneath does, with the window
// taken off the screen meanwhile: an opaque window, as any is without a compositor, would
// otherwise be all the grab sees. Its bounding shape is emptied rather than the window
// unmapped, so that the window manager neither places nor focuses it again; after a round trip
// and a short wait for the windows beneath to repaint what it uncovered, the screen is grabbed
// and the shape put back, also when the request is deleted first. Failed without a connection
// to the X server or where the screen cannot be read.
void grabBeneathShapedOut(QWidget *window, BeneathRequest *request);

} // namespace x11
} // namespace platform
