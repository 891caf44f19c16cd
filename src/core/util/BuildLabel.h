// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// The build label of the panel: the system and processor the binary was built for, in the style
// "Linux x86_64.", then ever shorter forms of it, for a label too narrow for the full one
// ("Linux x64.", the same with a thin space, without the full stop, the processor alone).
QStringList buildLabels(const QString &cpuArchitecture);
