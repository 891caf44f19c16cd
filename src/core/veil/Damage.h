// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/DrawList.h"

#include <QList>
#include <QRect>
#include <QRegion>

// What a step of the shape damages on the veil. The step has already run when the repaint is
// asked for, so the damage is known exactly: no geometry is worked out ahead of it.
namespace Veil {

// The box of the pixels the drawing operations cover.
QRect drawnBox(const QList<DrawOp> &ops);

// What must be repainted after a step: the box drawn before it, whose pixels go back to the
// background, and the box drawn now, within the veil.
QRegion stepDamage(const QRect &drawnBefore, const QRect &drawnAfter, const QRect &veil);

} // namespace Veil
