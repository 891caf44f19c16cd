// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// Where the program's sockets live (the one-copy socket, the loupe's pointer socket): a folder
// that only this user can reach, or nothing.
namespace shared {

struct RuntimeFolder {
    QString path;    // empty when no safe folder was found
    QString problem; // why, one line, when path is empty
};

// $XDG_RUNTIME_DIR when it is an absolute path to a folder of this user's, mode 0700;
// otherwise "veilometer-<uid>" in tempFolder, made private when missing. A folder of another
// user, a symbolic link or anything but a folder there is refused, never used.
RuntimeFolder privateRuntimeFolder(const QString &xdgRuntimeDir, const QString &tempFolder);

// The same, from the environment and QDir::tempPath().
RuntimeFolder privateRuntimeFolder();

} // namespace shared
