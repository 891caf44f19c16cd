// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class QFile;

// Files the program opens by name (pictures, settings, magnifiers) must be regular files: a FIFO
// or a device named by mistake would block the GUI thread in open() or read() for good.
namespace RegularFile {

// True when path names a regular file, symbolic links followed.
bool is(const QString &path);

// Opens path for reading into file only when it is a regular file; a FIFO, device or socket is
// refused at once, never opened blocking. The check is made on the open descriptor, so the file
// cannot be swapped between the check and the read.
bool openForReading(QFile &file, const QString &path);

} // namespace RegularFile
