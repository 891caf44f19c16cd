// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/veil/DrawList.h"
#include "gui/veil/VeilLook.h"

#include <QList>

class QPaintEvent;
class QWidget;

// How the veil's sheet shows: its opacity (the window's own without a compositor, else only the
// sheet's, so that the shape and its label stay opaque), stepped aside for a capture, and a
// frame painted over it.
class VeilSheet {
public:
    // An alpha channel only shows through a compositor, and only if asked for before the window
    // exists.
    void setup(QWidget *veil);
    bool translucent() const { return m_translucent; }
    // The opacity in per cent; -1 before the first.
    int percent() const { return m_percent; }
    // Out of range is reported and taken as 50.
    static int validPercent(int percent);
    // True when the sheet itself must be repainted.
    bool setPercent(QWidget *veil, int percent);
    void setHidden(bool hidden) { m_hidden = hidden; }
    // Paints the damaged part of veil: its sheet, then ops, in device pixels.
    void paint(QWidget *veil, QPaintEvent *event, const VeilLook &look, const QList<DrawOp> &ops) const;

private:
    bool m_translucent = false, m_hidden = false;
    int m_percent = -1;
};
