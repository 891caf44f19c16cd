// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/util/FileElement.h"

#include <QStringList>

// How an application element is started on this platform: a desktop entry by its Exec line, an
// executable file by itself.
namespace AppCommand {

bool isDesktopEntry(const FileElement &application);

// Program followed by its arguments; empty when the element cannot be started.
QStringList of(const FileElement &application);

// The program the command runs, as it names it: a path, or a bare name to find through PATH;
// empty when the element cannot be started.
QString program(const FileElement &application);

} // namespace AppCommand
