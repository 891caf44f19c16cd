// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/Extension.h"

namespace Fncts {

QString Extension_f(const QString &name)
{
    const qsizetype last = name.lastIndexOf(QLatin1Char('.'));
    if (last < 0 || (last == 0 && name.count(QLatin1Char('.')) == 1))
        return {};
    return name.mid(last);
}

} // namespace Fncts
