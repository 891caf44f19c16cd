// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Shown once when the veil would be translucent but the desktop cannot show it so.
inline QString compositorNoteText()
{
    return QStringLiteral(
        "Aucun gestionnaire de composition ne fonctionne sur ce bureau : le voile ne peut pas être "
        "transparent et reste opaque.\rLancez un gestionnaire de composition (par exemple xcompmgr ou "
        "picom) pour voir au travers du voile.");
}
