// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/app/ProgramStyle.h"

#include "gui/panel/PanelSymbols.h"

// QProxyStyle creates the base style from this key.
ProgramStyle::ProgramStyle(const QString &baseKey) : QProxyStyle(baseKey) {}

QIcon ProgramStyle::standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const
{
    // Only the two toolbar extension arrows are replaced, one per orientation; every other icon
    // comes from the base style.
    switch (which) {
    case SP_ToolBarHorizontalExtensionButton:
        return PanelSymbols::more(Qt::Horizontal);
    case SP_ToolBarVerticalExtensionButton:
        return PanelSymbols::more(Qt::Vertical);
    default:
        return QProxyStyle::standardIcon(which, option, widget);
    }
}
