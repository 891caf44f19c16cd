// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/ProgramLookup.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The program a desktop entry's Exec line names, found as the system finds it: a path as it
// stands, a bare name in the first PATH folder that holds an executable file of that name.

class TestProgramLookup : public QObject {
    Q_OBJECT
private slots:
    void inSearchPath_data();
    void inSearchPath();
};

void TestProgramLookup::inSearchPath_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("searchPath");
    QTest::addColumn<QString>("found");

    const QString path = u"/home/u/bin:/usr/local/bin:/usr/bin"_s;
    // clang-format off
    QTest::newRow("first folder that has it") << u"loupe"_s << path << u"/usr/local/bin/loupe"_s;
    QTest::newRow("earlier folder wins") << u"zoom"_s << path << u"/home/u/bin/zoom"_s;
    QTest::newRow("present but not executable: looked for further") << u"kmag"_s << path << u"/usr/bin/kmag"_s;
    QTest::newRow("nowhere") << u"xmag"_s << path << QString();
    QTest::newRow("absolute path as it stands") << u"/opt/My Tools/big-zoom"_s << path << u"/opt/My Tools/big-zoom"_s;
    QTest::newRow("relative path as it stands") << u"./zoom"_s << path << u"./zoom"_s;
    QTest::newRow("empty entries are no folder") << u"zoom"_s << u"::"_s << QString();
    QTest::newRow("trailing slash") << u"loupe"_s << u"/usr/local/bin/"_s << u"/usr/local/bin/loupe"_s;
    QTest::newRow("no search path") << u"loupe"_s << QString() << QString();
    QTest::newRow("no program") << QString() << path << QString();
    // clang-format on
}

void TestProgramLookup::inSearchPath()
{
    QFETCH(QString, program);
    QFETCH(QString, searchPath);
    QFETCH(QString, found);
    const QStringList executables{u"/home/u/bin/zoom"_s, u"/usr/local/bin/loupe"_s, u"/usr/bin/zoom"_s,
                                  u"/usr/bin/kmag"_s, u"./zoom"_s};
    QStringList asked;
    const auto isExecutable = [&](const QString &candidate) {
        asked.append(candidate);
        return executables.contains(candidate);
    };
    QCOMPARE(ProgramLookup::inSearchPath(program, searchPath, isExecutable), found);
    // A "/" in the name means no search at all.
    if (program.contains(u'/'))
        QVERIFY(asked.isEmpty());
}

QTEST_GUILESS_MAIN(TestProgramLookup)
#include "tst_programlookup.moc"
