// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Whether the veil counts as active: a click on the floating palette takes the activation from
// the veil without deactivating it (palettes never take it), until the palette loses it to
// something else than the veil.
class VeilActivation : public QObject {
    Q_OBJECT
public:
    // Follows veil's activation changes.
    explicit VeilActivation(QWidget *veil);

    void setPalette(QWidget *palette) { m_palette = palette; }
    // The palette lost the activation it took from the veil: to the veil, or elsewhere.
    void paletteDeactivated();

signals:
    void activeChanged(bool active);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_veil;
    QPointer<QWidget> m_palette;
    bool m_activeBehindPalette = false;
};
