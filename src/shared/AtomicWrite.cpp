// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/AtomicWrite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace shared {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The suffix QSaveFile gives its temporary file: a dot and six letters or digits.
bool isSaveSuffix(QStringView suffix)
{
    if (suffix.size() != 7 || suffix.front() != u'.')
        return false;
    for (const QChar c : suffix.sliced(1)) {
        const char16_t u = c.unicode();
        const bool alnum = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!alnum)
            return false;
    }
    return true;
}

} // namespace

bool makePrivateFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (info.exists())
        return info.isDir();
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // Made with its final mode at once, so that it is never readable by others, not even briefly.
    const auto userOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // Another process may have made it meanwhile.
    return QDir().mkdir(folder, userOnly) || QFileInfo(folder).isDir();
}

bool writeFileAtomically(const QString &path, QByteArrayView bytes, QString *error, MissingFolder missing)
{
    if (missing == MissingFolder::MakePrivate) {
        const QString folder = QFileInfo(path).absolutePath();
        if (!makePrivateFolder(folder)) {
            setError(error, QStringLiteral("cannot make the folder %1").arg(folder));
            return false;
        }
    }
    QSaveFile file(path);
    // Never fall back to writing in place, which would truncate the old file first.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    // The bytes reach the disk only on flush; commit() does not notice when that fails.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush()) {
        setError(error, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(error, file.errorString());
        return false;
    }
    return true;
}

int removeSaveLeftovers(const QString &folder, const QString &fileName)
{
    int removed = 0;
    QDirIterator it(folder, {fileName + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // The pattern ignores case; the name QSaveFile gave does not.
        if (info.isSymLink() || !info.isFile() || !info.fileName().startsWith(fileName)
            || !isSaveSuffix(QStringView(info.fileName()).sliced(fileName.size())))
            continue;
        if (QFile::remove(info.filePath()))
            ++removed;
    }
    return removed;
}

} // namespace shared
