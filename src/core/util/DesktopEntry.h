// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// The command line of a desktop entry (*.desktop), taken apart the way the desktop-entry rules
// say, so that it can be started without a shell.
namespace DesktopEntry {

// The value of Exec in the [Desktop Entry] group, with the key file's escapes (\s \n \t \r \\)
// undone; empty when there is none.
QString execLine(const QString &fileText);

// Program and arguments of an Exec value: split at unquoted blanks, double quotes grouping,
// "\" escaping inside quotes. Field codes (%f, %U, %i, ...) are dropped, an argument that is only
// a field code with it, and "%%" becomes "%". Empty when the line holds no program.
QStringList command(const QString &exec);

// command(execLine(fileText)).
QStringList commandOfFile(const QString &fileText);

} // namespace DesktopEntry
