// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>

// A label of the panel that reports presses and releases. The release always comes to the label
// that was pressed (the press grabs the mouse).
class PanelLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // Sets the text unless it is already shown: a readout rewritten with its own text must not
    // cost a repaint.
    void showText(const QString &text);

signals:
    void mouseDown(QPoint pos);
    void mouseUp(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
