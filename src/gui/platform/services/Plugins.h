// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QObject;

namespace platform {

// The instance of one of the program's own plugins (a file name such as
// "libveilometer-pdf.so"), loaded at the first call and kept for the rest of the run; null,
// with a warning, when it is missing or broken. It is looked for beside the executable (the
// build tree, a folder copied whole), then in the installed library folder; never in the
// working folder or a folder named by the environment, since a plugin runs our code.
QObject *programPlugin(const QString &fileName);

} // namespace platform
