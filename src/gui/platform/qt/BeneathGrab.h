// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QImage;
class QWidget;

namespace platform {

class BeneathRequest;

// Answers request with the screen's pixels under window, in device pixels, Format_RGB32, one
// pixel per device pixel of the window (black where the window lies off its screen); failed
// where the screen cannot be read. A window that is a SeeThrough and is composited steps aside
// for a few frames of the compositor, then comes back, also when the request is deleted first;
// any other is grabbed at once, as the screen shows it, itself included.
void grabBeneath(QWidget *window, BeneathRequest *request);

// The screen's pixels under window as the screen shows them now, as grabBeneath answers them;
// null where the screen cannot be read.
QImage grabScreenUnder(QWidget *window);
// Ready with beneath, or failed where it is null.
void answerBeneath(BeneathRequest *request, const QImage &beneath);

} // namespace platform
