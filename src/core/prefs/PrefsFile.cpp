// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/prefs/PrefsFile.h"

#include "core/prefs/PrefsFormat.h"
#include "shared/RegularFile.h"
#include "shared/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

namespace Prefs {

namespace {

// Far beyond any file this program writes; refuses to pull a runaway file into memory.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

} // namespace

QString prefsFilePath(const QString &folder) { return QDir(folder).filePath(FileName.toString()); }

ReadResult readPrefsLines(const QString &filePath)
{
    ReadResult result;
    const QFileInfo info(filePath);
    if (!info.exists())
        return result;
    result.exists = true;
    // The kind is checked again on the open descriptor: what was a file a moment ago may be a
    // pipe now, and the open itself never waits.
    QFile file;
    if (!RegularFile::openForReading(file, filePath)) {
        result.error =
            info.isFile() ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("not a regular file");
        return result;
    }
    if (file.size() > MaxFileSize) {
        result.error = QStringLiteral("file too large");
        return result;
    }
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = file.errorString();
        return result;
    }
    if (bytes.size() > MaxFileSize) {
        result.error = QStringLiteral("file too large");
        return result;
    }
    // Drops a leading byte-order mark; stateless, so that a sequence cut short by the end of
    // the file becomes U+FFFD instead of vanishing.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    result.lines = splitLines(decoder.decode(bytes));
    result.ok = true;
    return result;
}

bool writePrefsFileAtomically(const QString &filePath, const QString &text, QString *error)
{
    return shared::writeFileAtomically(filePath, text.toUtf8(), error);
}

int removeSaveLeftovers(const QString &folder) { return shared::removeSaveLeftovers(folder, FileName.toString()); }

} // namespace Prefs
