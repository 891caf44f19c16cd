// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>

class QToolButton;

// The panel's small button symbols, drawn as vectors so that they are whole and sharp at any scale
// and never depend on a font having the glyph.
namespace PanelSymbols {

QIcon front();
QIcon picture();
QIcon triangle(bool open);
// A double chevron: more items than room, as on a toolbar or menu bar that overflows.
QIcon more(Qt::Orientation direction);
// Shows the symbol alone, filling the small button; the caption stays the button's text.
void apply(QToolButton *button, const QIcon &symbol);

} // namespace PanelSymbols
