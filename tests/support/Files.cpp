// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace veiltest {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives the same empty array as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // These checks return from this function on failure, so the test is marked failed but the
    // caller keeps running.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList tree(const QString &root)
{
    QStringList entries;
    const QDir dir(root);
    const QFileInfoList infos =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &info : infos) {
        entries.append(info.fileName());
        // Links to folders are listed but not entered, which also keeps a link loop from recursing
        // forever; nested entries get their parent's name in front, as in a/b/c.
        if (info.isDir() && !info.isSymLink())
            for (const QString &below : tree(info.filePath()))
                entries.append(info.fileName() + u'/' + below);
    }
    return entries;
}

} // namespace veiltest
