// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;
class ShapeTool;
class SpacingTool;

// The veil's keys. E and R, the spacing mode's own, act on the veil alone and without modifiers
// (Ctrl+E is the menu's); the measurement's keys act wherever the program has the keyboard,
// offered to the spacing mode first, then to the shape, and go on to the veil's default handling.
class VeilKeys : public QObject {
public:
    // Takes the keys pressed on veil; setSpacingMode: the veil's own way in and out of the mode.
    VeilKeys(QWidget *veil, ShapeTool &shape, SpacingTool &spacing, std::function<void(bool)> setSpacingMode);

    // The measurement's keys: true when acted on.
    bool press(QKeyEvent *event);
    bool release(QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool veilKey(const QKeyEvent *event);

    QWidget *m_veil;
    ShapeTool &m_shape;
    SpacingTool &m_spacing;
    std::function<void(bool)> m_setSpacingMode;
};
