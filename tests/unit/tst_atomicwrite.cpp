// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The folder a write may make for its file (the magnifier's settings; the program's own folder
// is made elsewhere and a missing one fails its write, as tst_prefsfile checks).

namespace {

mode_t folderMode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    return st.st_mode & 07777;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestAtomicWrite : public QObject {
    Q_OBJECT

private slots:
    void missingFolderMadePrivate_data();
    void missingFolderMadePrivate();
    void existingFolderKeepsItsMode();
    void folderThatCannotBeMade();
};

void TestAtomicWrite::missingFolderMadePrivate_data()
{
    QTest::addColumn<QString>("folder");
    // clang-format off
    QTest::newRow("folder") << u"config"_s;
    QTest::newRow("folder and its parents") << u"home/user/.config"_s;
    // clang-format on
}

void TestAtomicWrite::missingFolderMadePrivate()
{
    QFETCH(QString, folder);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Private whatever the umask, and never made open first and closed afterwards.
    const mode_t oldMask = ::umask(0);
    const auto restore = qScopeGuard([oldMask] { ::umask(oldMask); });

    const QString path = dir.filePath(folder) + u"/Veilometer Loupe.txt"_s;
    QString error;
    QVERIFY2(shared::writeFileAtomically(path, "Zoom :@: 8\n", &error, shared::MissingFolder::MakePrivate),
             qPrintable(error));
    QCOMPARE(folderMode(dir.filePath(folder)), mode_t(0700));
    QCOMPARE(readBytes(path), QByteArray("Zoom :@: 8\n"));

    // Without the choice a missing folder is a failure.
    const QString elsewhere = dir.filePath(u"other/Veilometer Loupe.txt"_s);
    QVERIFY(!shared::writeFileAtomically(elsewhere, "Zoom :@: 8\n", &error));
    QVERIFY(!QFileInfo::exists(dir.filePath(u"other"_s)));
}

// The user's own folder is never made private behind their back.
void TestAtomicWrite::existingFolderKeepsItsMode()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                  | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                  | QFileDevice::ReadOther | QFileDevice::ExeOther));
    QVERIFY(shared::writeFileAtomically(dir.filePath(u"a.txt"_s), "a\n", nullptr, shared::MissingFolder::MakePrivate));
    QCOMPARE(folderMode(dir.path()), mode_t(0755));
}

void TestAtomicWrite::folderThatCannotBeMade()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString plain = dir.filePath(u"plain"_s);
    {
        QFile file(plain);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("old"), 3);
    }
    QString error;
    QVERIFY(
        !shared::writeFileAtomically(plain + u"/config/a.txt"_s, "a\n", &error, shared::MissingFolder::MakePrivate));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readBytes(plain), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"plain"_s});
}

QTEST_GUILESS_MAIN(TestAtomicWrite)
#include "tst_atomicwrite.moc"
