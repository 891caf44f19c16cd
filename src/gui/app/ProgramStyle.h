// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProxyStyle>

// The desktop's style, with the menu bar's overflow arrows drawn in code: the stock ones are
// picture files, and reading the first picture asks every image plugin of the system whether it
// knows the format, which loads them all (and their decoders) at every start.
class ProgramStyle : public QProxyStyle {
public:
    explicit ProgramStyle(const QString &baseKey);

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
