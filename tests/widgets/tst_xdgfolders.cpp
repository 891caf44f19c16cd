// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/linux/XdgFolders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The folders the program makes for its settings: private when made now, and a folder the user
// already has, or a link to one, keeps the mode the user gave it.

namespace {
mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}
} // namespace

class TestXdgFolders : public QObject {
    Q_OBJECT
private slots:
    void makeFolder_data();
    void makeFolder();
};

void TestXdgFolders::makeFolder_data()
{
    QTest::addColumn<QString>("setup"); // what stands at the folder's name beforehand
    QTest::addColumn<int>("mode");      // given beforehand, expected afterwards
    QTest::addColumn<bool>("made");
    // clang-format off
    QTest::newRow("missing") << u"missing"_s << 0700 << true;
    QTest::newRow("missing with its parents") << u"no parent"_s << 0700 << true;
    QTest::newRow("the user's 0500") << u"folder"_s << 0500 << true;
    QTest::newRow("the user's 0755") << u"folder"_s << 0755 << true;
    QTest::newRow("link to a 0500 folder") << u"link"_s << 0500 << true;
    QTest::newRow("a file in the way") << u"file"_s << 0644 << false;
    // clang-format on
}

void TestXdgFolders::makeFolder()
{
    QFETCH(QString, setup);
    QFETCH(int, mode);
    QFETCH(bool, made);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(setup == u"no parent" ? u"config/veilometer"_s : u"veilometer"_s);
    const QString target = setup == u"link" ? dir.filePath(u"elsewhere"_s) : path;
    if (setup == u"folder" || setup == u"link")
        QVERIFY(QDir().mkdir(target));
    if (setup == u"file") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    if (setup == u"link")
        QVERIFY(QFile::link(target, path));
    if (QFile::exists(target))
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(mode)), 0);
    const mode_t oldMask = ::umask(022);
    platform::XdgFolders folders;
    const bool result = folders.makeFolder(path);
    ::umask(oldMask);
    QCOMPARE(result, made);
    QCOMPARE(modeOf(target), mode_t(mode));
    ::chmod(QFile::encodeName(target).constData(), 0700);
}

QTEST_GUILESS_MAIN(TestXdgFolders)
#include "tst_xdgfolders.moc"
