// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>

class QMouseEvent;
class QWidget;

namespace VeilPointer {

// Where a mouse event on the veil lies in the veil's device pixels, held to 16 bits.
QPoint devicePosition(const QWidget *veil, const QMouseEvent *event);

} // namespace VeilPointer
