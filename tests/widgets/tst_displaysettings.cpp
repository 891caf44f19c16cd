// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sandbox.h"
#include "TestMain.h"

#include "gui/display/DisplaySettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

// The display choices: defaults whatever the file holds, each change kept at once and read back
// by the next start. The eight-line settings file is never touched.

class TestDisplaySettings : public QObject {
    Q_OBJECT
private slots:
    void init() { m_sandbox.make(); }
    void defaultsFromABadFile_data();
    void defaultsFromABadFile();
    void changeKeptAtOnce();
    void garbledFileReplaced();

private:
    QString file() const { return DisplaySettings::fileIn(m_sandbox.at(u"config"_s)); }
    veiltest::Sandbox m_sandbox;
};

void TestDisplaySettings::defaultsFromABadFile_data()
{
    QTest::addColumn<QByteArray>("contents");   // "missing", "fifo", or the bytes of the file
    QTest::newRow("missing") << QByteArray("missing");
    QTest::newRow("FIFO") << QByteArray("fifo");
    QTest::newRow("garbled") << QByteArray("\x01\xff[[[shape\n=colour=\n\0\0", 16);
    QTest::newRow("unknown values") << QByteArray("[shape]\ncolour=mauve\nlabel=perhaps\n[display]\nunits=inches\n");
}

void TestDisplaySettings::defaultsFromABadFile()
{
    QFETCH(QByteArray, contents);
    QVERIFY(QDir().mkpath(QFileInfo(file()).absolutePath()));
    if (contents == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0);
    } else if (contents != "missing") {
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    DisplaySettings settings(file());
    settings.load();   // a FIFO would block here if it were opened
    QCOMPARE(settings.shapeColour(), Veil::ShapeColour::Magenta);
    QVERIFY(settings.labelShown());
    QCOMPARE(settings.units(), Veil::Units::Pixels);
    if (contents == "fifo") {
        // Nor is it written to.
        settings.setLabelShown(false);
        QVERIFY(!settings.labelShown());
    }
}

void TestDisplaySettings::changeKeptAtOnce()
{
    {
        DisplaySettings settings(file());
        settings.load();
        QSignalSpy colour(&settings, &DisplaySettings::shapeColourChanged);
        QSignalSpy label(&settings, &DisplaySettings::labelShownChanged);
        QSignalSpy units(&settings, &DisplaySettings::unitsChanged);
        settings.setShapeColour(Veil::ShapeColour::Cyan);
        settings.setLabelShown(false);
        settings.setLabelShown(false);
        settings.setUnits(Veil::Units::Pixels);   // already so: neither written nor signalled
        settings.setUnits(Veil::Units::Points);
        QCOMPARE(colour.size(), 1);
        QCOMPARE(label.size(), 1);
        QCOMPARE(units.size(), 1);
        // Written before any quit: another reader sees it now.
        DisplaySettings other(file());
        other.load();
        QCOMPARE(other.shapeColour(), Veil::ShapeColour::Cyan);
        QVERIFY(!other.labelShown());
        QCOMPARE(other.units(), Veil::Units::Points);
    }
    DisplaySettings next(file());
    next.load();
    QCOMPARE(next.shapeColour(), Veil::ShapeColour::Cyan);
    QVERIFY(!next.labelShown());
    QCOMPARE(next.units(), Veil::Units::Points);
    QVERIFY(!QFileInfo::exists(veiltest::prefsFile()));
}

void TestDisplaySettings::garbledFileReplaced()
{
    QVERIFY(QDir().mkpath(QFileInfo(file()).absolutePath()));
    {
        QFile f(file());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\x01\x02 not = an [ini\n");
    }
    DisplaySettings settings(file());
    settings.load();
    settings.setShapeColour(Veil::ShapeColour::Automatic);
    DisplaySettings next(file());
    next.load();
    QCOMPARE(next.shapeColour(), Veil::ShapeColour::Automatic);
    QVERIFY(next.labelShown());
}

VEIL_TEST_MAIN(TestDisplaySettings)
#include "tst_displaysettings.moc"
