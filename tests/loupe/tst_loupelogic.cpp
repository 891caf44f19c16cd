// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Zoom steps, where screen pixels land in the view, device-pixel conversions, texts, the
// polling pace, the settings file of the loupe and where its window comes back.

#include "logic/Layout.h"
#include "logic/Pace.h"
#include "logic/Placement.h"
#include "logic/Settings.h"
#include "logic/Texts.h"
#include "logic/Zoom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <sys/stat.h>
#include <unistd.h>

using namespace loupe;

// Checks the loupe's pure logic with Qt Test data rows: zoom steps, how screen pixels map to view
// cells, logical to device pixel conversion, grab plans for scaled screens, colour and status
// texts, the polling pace, the settings file format and its reading and writing, and where a saved
// window comes back on the known screens. The metatype declarations let Settings, Placement and
// optional points travel through QTest data columns and QFETCH. Some tests set XDG_CONFIG_HOME for
// the whole process and use POSIX calls (mkfifo, alarm) on temporary folders.
Q_DECLARE_METATYPE(loupe::Settings)
Q_DECLARE_METATYPE(loupe::Placement)
Q_DECLARE_METATYPE(std::optional<QPoint>)

namespace QTest {
// QCOMPARE on two Settings prints both through this when they differ; an absent place prints as
// "none" so a missing and a present position are told apart in the failure message.
template<> char *toString(const loupe::Settings &s)
{
    const QString place =
        s.place ? QStringLiteral("%1,%2").arg(s.place->x()).arg(s.place->y()) : QStringLiteral("none");
    return QTest::toString(QStringLiteral("Settings(zoom %1, size %2x%3, place %4)")
                               .arg(s.zoom)
                               .arg(s.size.width())
                               .arg(s.size.height())
                               .arg(place));
}
// Same failure printout for Placement: its size and place, with "none" when no position came back.
template<> char *toString(const loupe::Placement &p)
{
    const QString place =
        p.place ? QStringLiteral("%1,%2").arg(p.place->x()).arg(p.place->y()) : QStringLiteral("none");
    return QTest::toString(
        QStringLiteral("Placement(size %1x%2, place %3)").arg(p.size.width()).arg(p.size.height()).arg(place));
}
} // namespace QTest

// Each slot ending in _data fills the table of rows for the slot of the same name, which Qt Test
// then runs once per row.
class TestLoupeLogic : public QObject {
    Q_OBJECT
private slots:
    void zoomSteps_data();
    void zoomSteps();
    void zoomWalksTheWholeRange();
    void layoutCoversTheViewExactly_data();
    void layoutCoversTheViewExactly();
    void layoutOfTheDefaultWindow();
    void sourceStopsAtTheScreenEdge();
    void devicePixelsOfAScaledScreen();
    void grabPlanCoversTheDeviceRectangle_data();
    void grabPlanCoversTheDeviceRectangle();
    void texts_data();
    void texts();
    void statusLine();
    void paceFollowsThenIdles();
    void paceFromTheScreensRate_data();
    void paceFromTheScreensRate();
    void parseSettings_data();
    void parseSettings();
    void settingsRoundTrip();
    void settingsFileInTheConfigFolder();
    void configFolderNeedsAnAbsoluteXdgPath();
    void settingsThatAreNotAFileGiveTheDefaults_data();
    void settingsThatAreNotAFileGiveTheDefaults();
    void placeOnScreens_data();
    void placeOnScreens();
};

// Zooming in goes to the next step above, out to the next step below; a value between steps (7)
// snaps to its neighbours 8 and 6, and values outside the range clamp to the smallest or largest
// steps.
void TestLoupeLogic::zoomSteps_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    // clang-format off
    QTest::newRow("smallest") << 2 << 3 << 2;
    QTest::newRow("default") << 8 << 12 << 6;
    QTest::newRow("grid starts") << 6 << 8 << 4;
    QTest::newRow("largest") << 32 << 32 << 24;
    QTest::newRow("between steps") << 7 << 8 << 6;
    QTest::newRow("below range") << 1 << 3 << 2;
    QTest::newRow("above range") << 40 << 32 << 24;
    // clang-format on
}

void TestLoupeLogic::zoomSteps()
{
    QFETCH(int, zoom);
    QFETCH(int, in);
    QFETCH(int, out);
    QCOMPARE(zoomIn(zoom), in);
    QCOMPARE(zoomOut(zoom), out);
}

void TestLoupeLogic::zoomWalksTheWholeRange()
{
    QList<int> up{MinZoom};
    // The 100-entry cap stops the loop if the steps never reach the end of the range, so the
    // comparison below fails instead of the test hanging.
    while (up.last() != MaxZoom && up.size() < 100)
        up << zoomIn(up.last());
    QList<int> down{MaxZoom};
    while (down.last() != MinZoom && down.size() < 100)
        down << zoomOut(down.last());
    // Walking down and reversing must give the same list as walking up, so zoomIn and zoomOut
    // visit the same steps in opposite orders.
    std::reverse(down.begin(), down.end());
    QCOMPARE(up, down);
    QVERIFY(up.contains(DefaultZoom));
    QVERIFY(up.contains(GridFromZoom));
}

void TestLoupeLogic::layoutCoversTheViewExactly_data()
{
    QTest::addColumn<QSize>("view");
    QTest::addColumn<int>("zoom");
    // clang-format off
    QTest::newRow("default") << QSize(240, 219) << 8;
    QTest::newRow("odd view, even zoom") << QSize(241, 163) << 6;
    QTest::newRow("zoom 2") << QSize(480, 459) << 2;
    QTest::newRow("zoom 3") << QSize(160, 100) << 3;
    // With view 32x40 at 32x the centre cell starts at (0, 4), so one cell above (from -28) and
    // one below (from 36) are still wanted, each partly visible.
    QTest::newRow("zoom 32, view a cell wide") << QSize(32, 40) << 32;
    QTest::newRow("zoom 24") << QSize(500, 301) << 24;
    // clang-format on
}

// Every view pixel belongs to the cell of exactly one wanted screen pixel, and no wanted pixel
// falls wholly outside the view.
void TestLoupeLogic::layoutCoversTheViewExactly()
{
    QFETCH(QSize, view);
    QFETCH(int, zoom);
    const QPoint centre(700, 400);
    const Layout l = layoutFor(view, zoom, centre);
    QVERIFY(l.wanted.contains(centre));
    QCOMPARE(l.cellOrigin(centre), l.centreCell);
    const QPoint first = l.cellOrigin(l.wanted.topLeft());
    const QPoint last = l.cellOrigin(l.wanted.bottomRight()) + QPoint(zoom, zoom);
    // The first wanted cell starts at or left of 0 but less than a cell before it, so no whole
    // cell is drawn off the view and no view pixel is left uncovered.
    QVERIFY2(first.x() <= 0 && first.x() > -zoom, qPrintable(QString::number(first.x())));
    QVERIFY2(first.y() <= 0 && first.y() > -zoom, qPrintable(QString::number(first.y())));
    QVERIFY2(last.x() >= view.width() && last.x() < view.width() + zoom, qPrintable(QString::number(last.x())));
    QVERIFY2(last.y() >= view.height() && last.y() < view.height() + zoom, qPrintable(QString::number(last.y())));
    // The centre cell sits in the middle, rounding towards the top-left.
    QCOMPARE(l.centreCell.x(), (view.width() - zoom) / 2);
    QCOMPARE(l.centreCell.y(), (view.height() - zoom) / 2);
}

void TestLoupeLogic::layoutOfTheDefaultWindow()
{
    // Worked numbers: centre cell at ((240-8)/2, (224-8)/2) = (116, 108); 116/8 leaves 15 cells to
    // the left, so wanted starts at 300-15 = 285, and 16 cells from 116 reach past 240, giving 31
    // columns; likewise 186 and 29 rows. Pixel (301, 199) is one cell right and one up: (124,
    // 100).
    const Layout l = layoutFor(QSize(240, 224), 8, QPoint(300, 200));
    QCOMPARE(l.centreCell, QPoint(116, 108));
    QCOMPARE(l.wanted, QRect(285, 186, 31, 29));
    QCOMPARE(l.cellOrigin(QPoint(301, 199)), QPoint(124, 100));
}

void TestLoupeLogic::sourceStopsAtTheScreenEdge()
{
    const QRect screen(0, 0, 1280, 1024);
    // At the origin the wanted area runs from -15 to 15 across and -14 to 14 down; clipping to the
    // screen leaves 16x15 from (0, 0), and the far corner mirrors it.
    const Layout corner = layoutFor(QSize(240, 224), 8, QPoint(0, 0));
    QCOMPARE(corner.source(screen), QRect(0, 0, 16, 15));
    const Layout farCorner = layoutFor(QSize(240, 224), 8, QPoint(1279, 1023));
    QCOMPARE(farCorner.source(screen), QRect(1264, 1009, 16, 15));
    // Off the screen altogether: nothing to capture.
    QVERIFY(layoutFor(QSize(240, 224), 8, QPoint(2000, 10)).source(screen).isEmpty());
}

void TestLoupeLogic::devicePixelsOfAScaledScreen()
{
    // A second screen right of a 1280-wide one, at twice the density.
    const QRect screen(1280, 0, 960, 540);
    // Device points keep the screen's top-left and scale the offset from it: (1290-1280)*2 = 20
    // gives 1300, and at 1.5 the offset 10 becomes 15, giving 1295.
    QCOMPARE(deviceRect(screen, 2), QRect(1280, 0, 1920, 1080));
    QCOMPARE(toDevice(QPoint(1290, 10), screen, 2), QPoint(1300, 20));
    QCOMPARE(toDevice(QPoint(1280, 0), screen, 2), QPoint(1280, 0));
    QCOMPARE(toDevice(QPoint(1290, 10), screen, 1.5), QPoint(1295, 15));
    QCOMPARE(toDevice(QPoint(5, 7), QRect(0, 0, 800, 600), 1), QPoint(5, 7));
}

void TestLoupeLogic::grabPlanCoversTheDeviceRectangle_data()
{
    QTest::addColumn<QRect>("device");
    QTest::addColumn<double>("ratio");
    // clang-format off
    QTest::newRow("unscaled") << QRect(285, 186, 31, 29) << 1.0;
    // An odd device corner at ratio 2 cannot be a logical edge: logical 650 scales to 1300, so the
    // plan must crop one device pixel to reach 1301.
    QTest::newRow("double, odd corner") << QRect(1301, 21, 31, 29) << 2.0;
    QTest::newRow("double, even corner") << QRect(1300, 20, 30, 28) << 2.0;
    QTest::newRow("triple") << QRect(100, 200, 17, 5) << 3.0;
    QTest::newRow("one and a half") << QRect(301, 151, 31, 29) << 1.5;
    QTest::newRow("one and a quarter") << QRect(999, 3, 61, 57) << 1.25;
    // clang-format on
}

// Qt scales the logical rectangle back to device pixels; the device rectangle must lie inside
// what comes back, starting at the crop offset.
void TestLoupeLogic::grabPlanCoversTheDeviceRectangle()
{
    QFETCH(QRect, device);
    QFETCH(double, ratio);
    const GrabPlan plan = grabPlan(device, ratio);
    QCOMPARE(plan.crop.x() >= 0 && plan.crop.y() >= 0, true);
    // Recomputes what Qt hands back for the logical rectangle by rounding each scaled edge, the
    // same way the grab is expected to come back.
    const QPoint grabbedCorner(qRound(plan.logical.x() * ratio), qRound(plan.logical.y() * ratio));
    const QSize grabbedSize(qRound(plan.logical.width() * ratio), qRound(plan.logical.height() * ratio));
    QCOMPARE(grabbedCorner + plan.crop, device.topLeft());
    QVERIFY(plan.crop.x() + device.width() <= grabbedSize.width());
    QVERIFY(plan.crop.y() + device.height() <= grabbedSize.height());
    // No more than one logical pixel of slack on either side.
    QVERIFY(plan.crop.x() < ratio && plan.crop.y() < ratio);
    QVERIFY(grabbedSize.width() - plan.crop.x() - device.width() < 2 * ratio);
}

void TestLoupeLogic::texts_data()
{
    QTest::addColumn<uint>("colour");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("rgb");
    // clang-format off
    QTest::newRow("black") << uint(qRgb(0, 0, 0)) << "#000000" << "0, 0, 0";
    QTest::newRow("white") << uint(qRgb(255, 255, 255)) << "#FFFFFF" << "255, 255, 255";
    QTest::newRow("mixed") << uint(qRgb(26, 43, 60)) << "#1A2B3C" << "26, 43, 60";
    QTest::newRow("single digits") << uint(qRgb(1, 10, 171)) << "#010AAB" << "1, 10, 171";
    // Only the colour channels are written; alpha 0 still shows as #B0209C.
    QTest::newRow("alpha ignored") << uint(qRgba(176, 32, 156, 0)) << "#B0209C" << "176, 32, 156";
    // clang-format on
}

void TestLoupeLogic::texts()
{
    QFETCH(uint, colour);
    QFETCH(QString, hex);
    QFETCH(QString, rgb);
    QCOMPARE(hexText(colour), hex);
    QCOMPARE(rgbText(colour), rgb);
}

void TestLoupeLogic::statusLine()
{
    // statusForms gives several forms of the line for one language; the first is the full one. A
    // missing colour drops both the hex and the channel texts, and a frozen status adds the French
    // "(figé)".
    const auto full = [](const Status &s) { return statusForms(s, Language::Choice::French).first(); };
    QCOMPARE(full({QPoint(300, 200), qRgb(176, 32, 156), 8, false}), u"300, 200  #B0209C  176, 32, 156  8\u00d7"_qs);
    QCOMPARE(full({QPoint(-5, 0), std::nullopt, 2, false}), u"-5, 0  2\u00d7"_qs);
    QCOMPARE(full({QPoint(1, 2), qRgb(0, 0, 0), 32, true}), u"1, 2  #000000  0, 0, 0  32\u00d7  (fig\u00e9)"_qs);
}

void TestLoupeLogic::paceFollowsThenIdles()
{
    // The fast interval is a frame of the given refresh rate in whole milliseconds: 1000/60 is
    // about 16.7, giving 17.
    Pace pace(60);
    QCOMPARE(pace.fastInterval(), 17);
    QVERIFY(pace.idle()); // before anything moved
    QCOMPARE(pace.look(true), (Pace::Step{17, true}));
    QVERIFY(!pace.idle());
    // Still: fast looks without capture until the pointer has rested SettleTime, then slow.
    int elapsed = 0, looks = 0;
    Pace::Step step{17, false};
    // The 100-look cap ends the loop even if the pace never turns idle, so the comparisons below
    // fail instead of hanging.
    while (step.interval == 17 && looks < 100) {
        step = pace.look(false);
        QVERIFY(!step.capture);
        elapsed += 17;
        ++looks;
    }
    QCOMPARE(step.interval, Pace::IdleInterval);
    // Elapsed time counts 17 ms per look, so the switch to idle must come in the first fast look
    // at or after SettleTime.
    QVERIFY(elapsed >= Pace::SettleTime && elapsed < Pace::SettleTime + 17);
    // Idle: one fresh capture a second, nothing in between.
    QList<bool> captures;
    for (int i = 0; i < 8; ++i) {
        step = pace.look(false);
        QCOMPARE(step.interval, Pace::IdleInterval);
        captures << step.capture;
    }
    // While idle only every fourth look asks for a capture, so the shown picture is refreshed
    // without grabbing the screen on each look.
    QCOMPARE(captures, (QList<bool>{false, false, false, true, false, false, false, true}));
    // A move brings the fast pace back at once.
    QCOMPARE(pace.look(true), (Pace::Step{17, true}));
}

void TestLoupeLogic::paceFromTheScreensRate_data()
{
    QTest::addColumn<double>("rate");
    QTest::addColumn<int>("interval");
    // clang-format off
    QTest::newRow("60 Hz") << 60.0 << 17;
    QTest::newRow("144 Hz") << 144.0 << 7;
    QTest::newRow("59.94 Hz") << 59.94 << 17;
    QTest::newRow("30 Hz") << 30.0 << 33;
    QTest::newRow("unknown (0)") << 0.0 << 17;
    QTest::newRow("nonsense") << 100000.0 << 17;
    // clang-format on
}

void TestLoupeLogic::paceFromTheScreensRate()
{
    QFETCH(double, rate);
    QFETCH(int, interval);
    // The rate is checked both at construction and after setRefreshRate, so a screen change while
    // running gives the same interval as a fresh start.
    QCOMPARE(Pace(rate).fastInterval(), interval);
    Pace changed(60);
    changed.setRefreshRate(rate);
    QCOMPARE(changed.fastInterval(), interval);
}

void TestLoupeLogic::parseSettings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Settings>("expected");
    const auto make = [](int zoom, QSize size, std::optional<QPoint> place) {
        Settings s;
        s.zoom = zoom;
        s.size = size;
        s.place = place;
        return s;
    };
    // clang-format off
    QTest::newRow("empty") << "" << Settings{};
    QTest::newRow("full") << "Zoom :@: 12\nSize :@: 300, 260\nPlace :@: 40, -10\n"
                          << make(12, {300, 260}, QPoint(40, -10));
    QTest::newRow("keys ignore case, CRLF, no spaces") << "zoom :@: 4\r\nSIZE :@: 200,150\r\nplace :@: 1,2"
                                                       << make(4, {200, 150}, QPoint(1, 2));
    QTest::newRow("later line wins") << "Zoom :@: 4\nZoom :@: 16\n" << make(16, DefaultSize, std::nullopt);
    // Zoom clamps to 2..32 and size to at least 160 and at most 4096 per side, so 10, 99999 reads
    // as 160, 4096.
    QTest::newRow("zoom clamped") << "Zoom :@: 99\n" << make(32, DefaultSize, std::nullopt);
    QTest::newRow("zoom below range") << "Zoom :@: -3\n" << make(2, DefaultSize, std::nullopt);
    QTest::newRow("size clamped") << "Size :@: 10, 99999\n" << make(8, {160, 4096}, std::nullopt);
    // A line whose value does not parse is skipped whole, so a later valid line can still set that
    // key but a bad one never resets it.
    QTest::newRow("unreadable values skipped")
        << "Zoom :@: eight\nSize :@: 300\nPlace :@: 1, 2, 3\nSize :@: 300, x\n" << Settings{};
    QTest::newRow("unknown keys and stray lines") << "Colour :@: red\nhello\n:@:\nZoom :@: 6\n"
                                                  << make(6, DefaultSize, std::nullopt);
    // The separator is space, ":@:", space; without the spaces the line is not recognised and the
    // defaults stand.
    QTest::newRow("separator needs its spaces") << "Zoom:@:4\n" << Settings{};
    // clang-format on
}

void TestLoupeLogic::parseSettings()
{
    QFETCH(QString, text);
    QFETCH(Settings, expected);
    QCOMPARE(loupe::parseSettings(text), expected);
}

void TestLoupeLogic::settingsRoundTrip()
{
    Settings s;
    s.zoom = 24;
    s.size = QSize(480, 470);
    s.place = QPoint(-20, 1500);
    // Each set key is written on its own line with the same separator the parser expects, ending
    // with a newline, so the text reads back to equal settings.
    QCOMPARE(formatSettings(s), u"Zoom :@: 24\nSize :@: 480, 470\nPlace :@: -20, 1500\n"_qs);
    QCOMPARE(loupe::parseSettings(formatSettings(s)), s);
    Settings unplaced;
    // With no place the Place line is left out entirely, and reading that text back keeps place
    // empty.
    QCOMPARE(formatSettings(unplaced), u"Zoom :@: 8\nSize :@: 240, 240\n"_qs);
    QCOMPARE(loupe::parseSettings(formatSettings(unplaced)), unplaced);
}

void TestLoupeLogic::settingsFileInTheConfigFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("new/config"));
    // Points the config folder at a path inside the temporary folder that does not exist yet; this
    // setting stays for the rest of the process.
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    const QString path = settingsPath();
    QCOMPARE(path, config + u"/Veilometer Loupe.txt"_qs);
    QCOMPARE(readSettings(path), Settings{}); // missing file: defaults

    Settings s;
    s.zoom = 16;
    s.place = QPoint(5, 6);
    QVERIFY(writeSettings(path, s));
    // The configuration folder did not exist: made, and private to the user.
    QCOMPARE(QFileInfo(config).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
             QFileDevice::Permissions());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("Zoom :@: 16\nSize :@: 240, 240\nPlace :@: 5, 6\n"));
    QCOMPARE(readSettings(path), s);
    // Rewritten whole: nothing of the longer earlier text remains.
    QVERIFY(writeSettings(path, Settings{}));
    QCOMPARE(readSettings(path), Settings{});
    QCOMPARE(QDir(config).entryList(QDir::Files | QDir::Hidden), QStringList{u"Veilometer Loupe.txt"_qs});

    // A folder where the file should be: nothing written, reported.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    QVERIFY(QDir().mkpath(blocked + u"/Veilometer Loupe.txt"_qs));
    // A folder sitting at the file's path makes writeSettings return false rather than write
    // elsewhere.
    QVERIFY(!writeSettings(blocked + u"/Veilometer Loupe.txt"_qs, s));
}

void TestLoupeLogic::configFolderNeedsAnAbsoluteXdgPath()
{
    // A relative XDG_CONFIG_HOME is ignored as if unset, falling back to ~/.config; an absolute
    // one is used with its trailing slash dropped.
    qputenv("XDG_CONFIG_HOME", "relative/config");
    QCOMPARE(configFolder(), QDir::homePath() + u"/.config"_qs);
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(configFolder(), QDir::homePath() + u"/.config"_qs);
    qputenv("XDG_CONFIG_HOME", "/somewhere/cfg/");
    QCOMPARE(configFolder(), u"/somewhere/cfg"_qs);
}

void TestLoupeLogic::settingsThatAreNotAFileGiveTheDefaults_data()
{
    QTest::addColumn<QString>("kind");
    // Opening either for reading would wait for a writer or for input, with no window shown.
    // clang-format off
    QTest::newRow("pipe") << u"pipe"_qs;
    QTest::newRow("link to a pipe") << u"link to a pipe"_qs;
    QTest::newRow("link to a device") << u"link to a device"_qs;
    QTest::newRow("folder") << u"folder"_qs;
    // clang-format on
}

void TestLoupeLogic::settingsThatAreNotAFileGiveTheDefaults()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Veilometer Loupe.txt"_qs);
    const QString pipe = dir.filePath(u"pipe"_qs);
    // Each row puts a different non-regular thing at the settings path: a pipe, a link to a pipe,
    // a link to /dev/zero, or a folder.
    if (kind == u"pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == u"link to a pipe")
        QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0 && QFile::link(pipe, path));
    else if (kind == u"link to a device")
        QVERIFY(QFile::link(u"/dev/zero"_qs, path));
    else
        QVERIFY(QDir().mkdir(path));

    // A read that blocks ends the test run here instead of hanging it.
    ::alarm(20);
    // Must return the defaults without blocking on the pipe or reading the device; SIGALRM after
    // 20 seconds ends the process if it does block.
    const Settings read = readSettings(path);
    ::alarm(0);
    QCOMPARE(read, Settings{});
}

void TestLoupeLogic::placeOnScreens_data()
{
    QTest::addColumn<QList<QRect>>("screens"); // available areas, the primary first
    QTest::addColumn<std::optional<QPoint>>("place");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Placement>("expected");

    const QList<QRect> hd{QRect(0, 0, 1920, 1080)};
    const QSize loupe(240, 240);
    const auto at = [](int x, int y) { return std::optional<QPoint>(QPoint(x, y)); };
    const auto placed = [](QSize size, int x, int y) { return Placement{size, QPoint(x, y)}; };

    // clang-format off
    QTest::newRow("on the screen: kept") << hd << at(100, 100) << loupe << placed(loupe, 100, 100);
    QTest::newRow("touching the corner: kept") << hd << at(1680, 840) << loupe << placed(loupe, 1680, 840);
    // Far-out coordinates must clamp without overflow: INT_MAX - 10 lands at 1920-240 = 1680 and
    // INT_MAX at 1080-240 = 840.
    QTest::newRow("near INT_MAX") << hd << at(INT_MAX - 10, INT_MAX) << loupe << placed(loupe, 1680, 840);
    QTest::newRow("near INT_MIN") << hd << at(INT_MIN, INT_MIN + 5) << loupe << placed(loupe, 0, 0);
    QTest::newRow("off every screen") << hd << at(5000, 300) << loupe << placed(loupe, 1680, 300);
    QTest::newRow("above the screen") << hd << at(300, -600) << loupe << placed(loupe, 300, 0);
    QTest::newRow("half off the edge") << hd << at(1800, 960) << loupe << placed(loupe, 1680, 840);
    // clang-format on
    // Saved on a 3840x2160 screen at 1x, back at 2x: the same screen is 1920x1080 logical.
    // clang-format off
    QTest::newRow("half off at 2x") << hd << at(1700, 900) << QSize(480, 470) << placed({480, 470}, 1440, 610);
    // A size bigger than the available area shrinks to it, 1280x992, and the window takes that
    // area's corner (0, 32).
    QTest::newRow("too large for the screen")
        << QList<QRect>{QRect(0, 32, 1280, 992)} << at(10, 10) << QSize(4096, 4096) << placed({1280, 992}, 0, 32);
    // At 1900 the window spans 1900..2140: 20 columns on the first screen, 220 on the second, so
    // it moves onto the second at 1920.
    QTest::newRow("mostly on the second screen")
        << QList<QRect>{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)} << at(1900, 100) << loupe
        << placed(loupe, 1920, 100);
    // At 1750 it has 170 columns on the first screen and 70 on the second, so it stays on the
    // first, pulled in to 1680.
    QTest::newRow("across two screens, mostly the first")
        << QList<QRect>{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)} << at(1750, 100) << loupe
        << placed(loupe, 1680, 100);
    // Touching neither screen, it goes to the one whose edge is closer: 2000 is 60 away from the
    // right side of the window, against about 700 for the first screen.
    QTest::newRow("between two screens: the nearest")
        << QList<QRect>{QRect(0, 0, 1000, 800), QRect(2000, 0, 1000, 800)} << at(1700, 100) << loupe
        << placed(loupe, 2000, 100);
    QTest::newRow("a screen left of the primary")
        << QList<QRect>{QRect(0, 0, 1280, 1024), QRect(-1280, 0, 1280, 1024)} << at(-3000, 500) << loupe
        << placed(loupe, -1280, 500);
    // Without a saved place only the size is fitted, to the primary's area, and the place stays
    // empty.
    QTest::newRow("no place: the size fits the primary")
        << QList<QRect>{QRect(0, 0, 1280, 1024), QRect(1280, 0, 3840, 2160)} << std::optional<QPoint>()
        << QSize(2000, 1500) << Placement{QSize(1280, 1024), std::nullopt};
    // With no screens known nothing can be checked: the size comes back unchanged and the place is
    // dropped.
    QTest::newRow("no screens known") << QList<QRect>{} << at(INT_MAX, 5) << loupe << Placement{loupe, std::nullopt};
    // clang-format on
}

void TestLoupeLogic::placeOnScreens()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(std::optional<QPoint>, place);
    QFETCH(QSize, size);
    QFETCH(Placement, expected);
    const Placement got = loupe::placeOnScreens(place, size, screens);
    QCOMPARE(got, expected);
    // Whole on one screen whenever a place comes back.
    if (got.place) {
        const QRect window(*got.place, got.size);
        // Any returned place must give a window lying wholly inside one of the given areas, not
        // straddling two.
        QVERIFY(std::any_of(screens.begin(), screens.end(), [&](const QRect &s) { return s.contains(window); }));
    }
}

// These tests need no windows, so the test main runs them without a GUI application.
QTEST_GUILESS_MAIN(TestLoupeLogic)
#include "tst_loupelogic.moc"
