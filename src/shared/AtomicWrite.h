// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

// Settings files written whole in one step: the old file stays until the new one is complete.
namespace shared {

enum class MissingFolder {
    Fail,        // a missing folder is a failed write
    MakePrivate, // made (with its parents), readable by the user alone
};

// Makes folder when missing, its parents as well, the folder itself readable by the user alone
// from the start; a folder already there (or a link to one) is left as it is, mode included.
// False when there is no folder there in the end.
bool makePrivateFolder(const QString &folder);

// Writes bytes to a temporary file beside path and renames it over path. On failure returns
// false with the reason in *error, and whatever was at path is left as it was, with no temporary
// file beside it. A link at path is kept and its target replaced; an existing file keeps its
// permissions, a new one gets 0666 less the umask.
[[nodiscard]] bool writeFileAtomically(const QString &path, QByteArrayView bytes, QString *error = nullptr,
                                       MissingFolder missing = MissingFolder::Fail);

// A write killed between its temporary file taking a name and the rename leaves
// "<fileName>.XXXXXX" (six letters or digits) in folder. Removes such regular files and returns
// how many went; links, folders and other names are left alone.
int removeSaveLeftovers(const QString &folder, const QString &fileName);

} // namespace shared
