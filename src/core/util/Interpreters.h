// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Programs that run other programs' code: shells, interpreters and launchers. Every process of
// one runs its own script or target, so a process of the user found running such a file says
// nothing about which application it is.
namespace Interpreters {

// The base names of the shells an /etc/shells text lists; comments and blank lines skipped.
QStringList shellNames(const QString &etcShells);

// Whether a program of this base name is a shell (one of shells, or a well-known one), an
// interpreter or a launcher. Names with a version after them (python3.11, perl5.36, wine64)
// count as their family.
bool isInterpreterName(const QString &baseName, const QStringList &shells);

// Whether a file that begins with these bytes is a script: the kernel runs the interpreter its
// first line names, and the process's executable is that interpreter.
bool isScript(QByteArrayView head);

} // namespace Interpreters
