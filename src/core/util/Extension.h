// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace Fncts {

// The name's last extension with its dot: ".app", ".gz"; empty for "README" or ".profile".
QString Extension_f(const QString &name);

} // namespace Fncts
