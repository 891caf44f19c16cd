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
#include <unistd.h>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Veil::ShapeColour)

// The display choices: defaults whatever the file holds, each change kept at once and read back
// by the next start, whatever lies beside the file. The eight-line settings file is never touched.

namespace {
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : mode_t(-1);
}

// A file of exactly size bytes that names cyan, the rest comments.
QByteArray cyanFileOf(qsizetype size)
{
    QByteArray bytes("[shape]\ncolour=cyan\n");
    while (bytes.size() < size)
        bytes += "; " + QByteArray(qMin<qsizetype>(60, size - bytes.size() - 3), 'x') + '\n';
    return bytes.left(size);
}

// What is put at a name: "fifo", "folder", or the bytes of a file.
bool makeThing(const QString &path, const QByteArray &thing)
{
    if (thing == "fifo")
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (thing == "folder")
        return QDir().mkdir(path);
    return writeBytes(path, thing);
}
} // namespace

class TestDisplaySettings : public QObject {
    Q_OBJECT
private slots:
    void init() { m_sandbox.make(); }
    void defaultsFromABadFile_data();
    void defaultsFromABadFile();
    void changeKeptOnceSettled();
    void changeWrittenWhateverLiesBeside_data();
    void changeWrittenWhateverLiesBeside();
    void failedWriteSaidOnceAndTriedAgainAtQuit_data();
    void failedWriteSaidOnceAndTriedAgainAtQuit();
    void onlyAFolderMadeNowIsMadePrivate_data();
    void onlyAFolderMadeNowIsMadePrivate();
    void garbledFileReplaced();
    void otherKeysKept();

private:
    QString folder() const { return m_sandbox.at(u"config/veilometer"_s); }
    QString file() const { return DisplaySettings::fileIn(m_sandbox.at(u"config"_s)); }
    veiltest::Sandbox m_sandbox;
};

void TestDisplaySettings::defaultsFromABadFile_data()
{
    QTest::addColumn<QByteArray>("contents"); // "missing", "fifo", "folder", or the bytes of the file
    QTest::addColumn<Veil::ShapeColour>("colour");
    // clang-format off
    QTest::newRow("missing") << QByteArray("missing") << Veil::ShapeColour::Magenta;
    QTest::newRow("FIFO") << QByteArray("fifo") << Veil::ShapeColour::Magenta;
    QTest::newRow("folder") << QByteArray("folder") << Veil::ShapeColour::Magenta;
    QTest::newRow("garbled") << QByteArray("\x01\xff[[[shape\n=colour=\n\0\0", 16) << Veil::ShapeColour::Magenta;
    QTest::newRow("unknown values") << QByteArray("[shape]\ncolour=mauve\nlabel=perhaps\n[display]\nunits=inches\n")
                                    << Veil::ShapeColour::Magenta;
    QTest::newRow("64 KiB") << cyanFileOf(DisplaySettings::MaxFileSize) << Veil::ShapeColour::Cyan;
    QTest::newRow("one byte over 64 KiB") << cyanFileOf(DisplaySettings::MaxFileSize + 1)
                                          << Veil::ShapeColour::Magenta;
    QTest::newRow("200 MB") << QByteArray("big") << Veil::ShapeColour::Magenta;
    // clang-format on
}

void TestDisplaySettings::defaultsFromABadFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(Veil::ShapeColour, colour);
    QVERIFY(QDir().mkpath(folder()));
    if (contents == "big") {
        // Sparse: the size is the point, not the bytes.
        QVERIFY(writeBytes(file(), cyanFileOf(100)));
        QVERIFY(QFile::resize(file(), qint64(200) << 20));
    } else if (contents != "missing") {
        QVERIFY(makeThing(file(), contents));
    }
    DisplaySettings settings(file());
    settings.load(); // a FIFO would block here if it were opened
    QCOMPARE(settings.shapeColour(), colour);
    QVERIFY(settings.labelShown());
    QCOMPARE(settings.units(), Veil::Units::Pixels);
    QCOMPARE(settings.spacingTolerance(), Veil::DefaultSpacingTolerance);
}

void TestDisplaySettings::changeKeptOnceSettled()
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
        settings.setUnits(Veil::Units::Pixels); // already so: neither written nor signalled
        settings.setUnits(Veil::Units::Points);
        // A wheel turning the tolerance: each notch restarts the wait, none writes.
        for (int tolerance = 80; tolerance <= 90; ++tolerance) {
            settings.setSpacingTolerance(tolerance);
            QTest::qWait(DisplaySettings::SettleMs / 8);
            QVERIFY(!QFileInfo::exists(file()));
        }
        QCOMPARE(colour.size(), 1);
        QCOMPARE(label.size(), 1);
        QCOMPARE(units.size(), 1);
        // Written once the changes settle, before any quit: another reader sees it then.
        QTRY_VERIFY(QFileInfo::exists(file()));
        DisplaySettings other(file());
        other.load();
        QCOMPARE(other.shapeColour(), Veil::ShapeColour::Cyan);
        QVERIFY(!other.labelShown());
        QCOMPARE(other.units(), Veil::Units::Points);
        QCOMPARE(other.spacingTolerance(), 90);
    }
    DisplaySettings next(file());
    next.load();
    QCOMPARE(next.shapeColour(), Veil::ShapeColour::Cyan);
    QVERIFY(!next.labelShown());
    QCOMPARE(next.units(), Veil::Units::Points);
    QVERIFY(!QFileInfo::exists(veiltest::prefsFile()));
    // In the sections and keys the earlier version read.
    QCOMPARE(readBytes(file()),
             QByteArray("[shape]\ncolour=cyan\nlabel=false\n\n[display]\nunits=points\n\n[spacing]\ntolerance=90\n"));
    QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"display.conf"_s});
}

void TestDisplaySettings::changeWrittenWhateverLiesBeside_data()
{
    QTest::addColumn<QString>("name"); // beside the file, in its folder
    QTest::addColumn<QByteArray>("thing");
    // clang-format off
    QTest::newRow("FIFO as the lock") << u"display.conf.lock"_s << QByteArray("fifo");
    QTest::newRow("folder as the lock") << u"display.conf.lock"_s << QByteArray("folder");
    QTest::newRow("stale lock of another host")
        << u"display.conf.lock"_s << QByteArray("4242\nveilometer\nelsewhere.example.org\n");
    QTest::newRow("FIFO as the file") << u"display.conf"_s << QByteArray("fifo");
    QTest::newRow("leftover of a killed write") << u"display.conf.a1B2c3"_s << QByteArray("half");
    // clang-format on
}

void TestDisplaySettings::changeWrittenWhateverLiesBeside()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, thing);
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(makeThing(folder() + u'/' + name, thing));
    DisplaySettings settings(file());
    settings.load();
    // Each of these waited for good, or for 32 s, behind a lock file.
    settings.setShapeColour(Veil::ShapeColour::Cyan);
    settings.saveAtQuit();
    QTest::qWait(0);
    QVERIFY(veiltest::fake().beeps.isEmpty());
    QVERIFY(veiltest::fake().messages.isEmpty());
    QFileInfo written(file());
    QVERIFY(written.isFile());
    DisplaySettings next(file());
    next.load();
    QCOMPARE(next.shapeColour(), Veil::ShapeColour::Cyan);
    // No lock file of our own, nor a leftover of an earlier write.
    QStringList expected{u"display.conf"_s};
    if (name.endsWith(u".lock"))
        expected.append(name);
    QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), expected);
}

void TestDisplaySettings::failedWriteSaidOnceAndTriedAgainAtQuit_data()
{
    QTest::addColumn<bool>("readOnlyFolder"); // else a folder stands at the file's name
    // clang-format off
    QTest::newRow("folder at the file's name") << false;
    QTest::newRow("read-only folder") << true;
    // clang-format on
}

void TestDisplaySettings::failedWriteSaidOnceAndTriedAgainAtQuit()
{
    QFETCH(bool, readOnlyFolder);
    if (readOnlyFolder && ::geteuid() == 0)
        QSKIP("root writes in a read-only folder");
    QVERIFY(QDir().mkpath(folder()));
    const QString inTheWay = readOnlyFolder ? folder() : file();
    if (readOnlyFolder)
        QCOMPARE(::chmod(QFile::encodeName(folder()).constData(), 0500), 0);
    else
        QVERIFY(QDir().mkdir(file()));
    const auto clear = [&] {
        return readOnlyFolder ? ::chmod(QFile::encodeName(folder()).constData(), 0700) == 0 : QDir().rmdir(file());
    };

    DisplaySettings settings(file());
    settings.load();
    QSignalSpy colour(&settings, &DisplaySettings::shapeColourChanged);
    settings.setShapeColour(Veil::ShapeColour::Cyan);
    settings.setLabelShown(false);
    // Said from the event loop, once however many changes follow.
    QCOMPARE(veiltest::fake().messages.size(), 0);
    QTRY_COMPARE(veiltest::fake().messages.size(), 1);
    QVERIFY(veiltest::fake().messages.front().contains(u"DisplaySettings, problem while writing file!"_s));
    // The choice holds for the run all the same.
    QCOMPARE(colour.size(), 1);
    QCOMPARE(settings.shapeColour(), Veil::ShapeColour::Cyan);

    // Nor tried again before the quit, even once it could succeed.
    QVERIFY(clear());
    settings.setUnits(Veil::Units::Points);
    settings.setSpacingTolerance(90);
    QTest::qWait(DisplaySettings::SettleMs * 2);
    QCOMPARE(veiltest::fake().beeps.size(), 1);
    QCOMPARE(veiltest::fake().messages.size(), 1);
    QVERIFY(!QFileInfo(file()).isFile());

    settings.saveAtQuit();
    QTest::qWait(20);
    QCOMPARE(veiltest::fake().beeps.size(), 1);
    QCOMPARE(veiltest::fake().messages.size(), 1);
    DisplaySettings next(file());
    next.load();
    QCOMPARE(next.shapeColour(), Veil::ShapeColour::Cyan);
    QVERIFY(!next.labelShown());
    QCOMPARE(next.units(), Veil::Units::Points);
    QCOMPARE(next.spacingTolerance(), 90);
}

void TestDisplaySettings::onlyAFolderMadeNowIsMadePrivate_data()
{
    QTest::addColumn<QString>("setup"); // "missing", "folder" or "link": what stands at veilometer/
    QTest::addColumn<int>("mode");      // of the folder there, and expected after a change
    // clang-format off
    QTest::newRow("made now") << u"missing"_s << 0700;
    QTest::newRow("missing parents made") << u"no config"_s << 0700;
    QTest::newRow("the user's 0755") << u"folder"_s << 0755;
    QTest::newRow("the user's 0500") << u"folder"_s << 0500;
    QTest::newRow("link to a 0500 folder") << u"link"_s << 0500;
    QTest::newRow("link to a 0750 folder") << u"link"_s << 0750;
    // clang-format on
}

void TestDisplaySettings::onlyAFolderMadeNowIsMadePrivate()
{
    QFETCH(QString, setup);
    QFETCH(int, mode);
    const QString target = setup == u"link" ? m_sandbox.at(u"elsewhere"_s) : folder();
    if (setup == u"no config") {
        QVERIFY(QDir(m_sandbox.at(u"config"_s)).removeRecursively());
    } else if (setup != u"missing") {
        QVERIFY(QDir().mkpath(target));
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(mode)), 0);
        if (setup == u"link")
            QVERIFY(QDir().mkpath(m_sandbox.at(u"config"_s)) && QFile::link(target, folder()));
    }
    const mode_t oldMask = ::umask(022);
    DisplaySettings settings(file());
    settings.load();
    settings.setShapeColour(Veil::ShapeColour::Cyan);
    settings.setUnits(Veil::Units::Points);
    QTRY_VERIFY(QFileInfo::exists(file()));
    ::umask(oldMask);
    QCOMPARE(modeOf(target), mode_t(mode));
    if (setup == u"link")
        QVERIFY(QFileInfo(folder()).isSymLink());
    ::chmod(QFile::encodeName(target).constData(), 0700); // for the sandbox to go
}

void TestDisplaySettings::garbledFileReplaced()
{
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(writeBytes(file(), "\x01\x02 not = an [ini\n"));
    DisplaySettings settings(file());
    settings.load();
    settings.setShapeColour(Veil::ShapeColour::Automatic);
    QTRY_VERIFY(!readBytes(file()).contains("not"));
    DisplaySettings next(file());
    next.load();
    QCOMPARE(next.shapeColour(), Veil::ShapeColour::Automatic);
    QVERIFY(next.labelShown());
    QVERIFY(!readBytes(file()).contains("not"));
}

// A later version's keys, or a hand-written section, survive a change made by this one.
void TestDisplaySettings::otherKeysKept()
{
    QVERIFY(QDir().mkpath(folder()));
    QVERIFY(writeBytes(file(), "; by hand\r\n[shape]\r\nborder = 2\r\ncolour = \"cyan\"\r\n[window]\r\nx=3\r\n"));
    DisplaySettings settings(file());
    settings.load();
    QCOMPARE(settings.shapeColour(), Veil::ShapeColour::Cyan);
    settings.setLabelShown(false);
    QTRY_VERIFY(readBytes(file()).contains("label"));
    QCOMPARE(readBytes(file()), QByteArray("[shape]\nborder=2\ncolour=cyan\nlabel=false\n\n[window]\nx=3\n\n"
                                           "[display]\nunits=pixels\n\n[spacing]\ntolerance=")
                                    + QByteArray::number(Veil::DefaultSpacingTolerance) + '\n');
}

VEIL_TEST_MAIN(TestDisplaySettings)
#include "tst_displaysettings.moc"
