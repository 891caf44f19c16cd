// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/BuildLabel.h"

QStringList buildLabels(const QString &cpuArchitecture)
{
    // Qt's names for the processors, shortened the way their users write them.
    static const struct {
        const char *qt;
        const char *shortName;
    } shortNames[] = {
        {"x86_64", "x64"}, {"i386", "x86"}, {"arm64", "ARM64"}, {"riscv64", "RV64"}, {"power64", "PPC64"},
    };
    QString cpu = cpuArchitecture;
    // An architecture missing from the table keeps Qt's name, so "mips" gives "Linux mips.", a
    // thin-space form, "Linux mips" and "mips.".
    for (const auto &name : shortNames) {
        if (cpuArchitecture == QLatin1String(name.qt)) {
            cpu = QLatin1String(name.shortName);
            break;
        }
    }
    QStringList labels{QStringLiteral("Linux ") + cpuArchitecture + QLatin1Char('.')};
    for (const QString &label :
         {QStringLiteral("Linux ") + cpu + QLatin1Char('.'), QStringLiteral("Linux\u2009") + cpu + QLatin1Char('.'),
          QStringLiteral("Linux ") + cpu, cpu + QLatin1Char('.')}) {
        // The contains test drops repeats: for an unlisted processor the second label equals the
        // first and is skipped. For "x86_64" all five labels remain, in order from longest to
        // shortest.
        if (!labels.contains(label))
            labels.append(label);
    }
    return labels;
}
