// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

// Where the system finds the program a command names.
namespace ProgramLookup {

// The program itself when it names a path (it holds a "/"); else the first "entry/program" of
// the ":"-separated search path for which isExecutableFile holds. Empty entries are skipped:
// they would mean whatever folder the program happens to run in. Empty when none is found.
QString inSearchPath(const QString &program, const QString &searchPath,
                     const std::function<bool(const QString &)> &isExecutableFile);

} // namespace ProgramLookup
