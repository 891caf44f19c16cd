// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/ProgramLookup.h"

#include <QStringList>

namespace ProgramLookup {

// A program holding a "/" comes back as given without isExecutableFile being asked, so "bin/tool"
// stays relative.
QString inSearchPath(const QString &program, const QString &searchPath,
                     const std::function<bool(const QString &)> &isExecutableFile)
{
    if (program.isEmpty())
        return {};
    if (program.contains(QLatin1Char('/')))
        return program;
    for (const QString &entry : searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // A "/" is added only when the entry lacks one: "/usr/bin" and "/usr/bin/" both give
        // "/usr/bin/ls" for "ls".
        const QString candidate =
            entry.endsWith(QLatin1Char('/')) ? entry + program : entry + QLatin1Char('/') + program;
        if (isExecutableFile(candidate))
            return candidate;
    }
    return {};
}

} // namespace ProgramLookup
