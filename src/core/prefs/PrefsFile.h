// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// The settings file on disk: read whole as UTF-8 lines, written whole in one step.
namespace Prefs {

// The settings file's path in folder.
QString prefsFilePath(const QString &folder);

struct ReadResult {
    bool exists = false; // something of that name is there (a dangling link counts as absent)
    bool ok = false;     // it exists and was read to the end
    QStringList lines;   // without their line ends; empty unless ok
    QString error;       // why it could not be read
};

// A leading byte-order mark is skipped. Anything but a regular file (a folder, a pipe, a
// device, a socket) is a read failure, found without opening it blocking, so that a pipe of
// that name cannot stall the start-up.
ReadResult readPrefsLines(const QString &filePath);

// Writes text as UTF-8 without a byte-order mark to a temporary file beside filePath and
// renames it over filePath. On failure returns false with the reason in *error, and whatever
// was at filePath is left as it was. A link at filePath is kept and its target replaced; an
// existing file keeps its permissions, a new one gets 0666 less the umask.
bool writePrefsFileAtomically(const QString &filePath, const QString &text, QString *error = nullptr);

// A write killed between its temporary file taking a name and the rename leaves
// "<file name>.XXXXXX" (six letters or digits) beside the file. Removes such regular files from
// folder and returns how many went; links, folders and other names are left alone.
int removeSaveLeftovers(const QString &folder);

} // namespace Prefs
