#include "core/prefs/PrefsFile.h"

#include "core/prefs/PrefsFormat.h"
#include "core/util/RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>

namespace Prefs {

namespace {

// Far beyond any file this program writes; refuses to pull a runaway file into memory.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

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

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QString prefsFilePath(const QString &folder)
{
    return QDir(folder).filePath(FileName.toString());
}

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
        result.error = info.isFile() ? QString::fromLocal8Bit(std::strerror(errno)) : QStringLiteral("not a regular file");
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
    QSaveFile file(filePath);
    // Never fall back to writing in place, which would truncate the old file first.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, file.errorString());
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    // The bytes reach the disk only on flush; commit() does not notice when that fails.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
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

int removeSaveLeftovers(const QString &folder)
{
    const QString prefix = FileName.toString();
    int removed = 0;
    QDirIterator it(folder, {prefix + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink() || !info.isFile() || !info.fileName().startsWith(prefix)
            || !isSaveSuffix(QStringView(info.fileName()).sliced(prefix.size())))
            continue;
        if (QFile::remove(info.filePath()))
            ++removed;
    }
    return removed;
}

} // namespace Prefs
