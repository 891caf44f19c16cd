// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeFolders.h"

#include <QDir>

namespace platform {

bool FakeFolders::makeFolder(const QString &path) { return QDir().mkpath(path); }

} // namespace platform
