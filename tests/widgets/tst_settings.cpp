// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Files.h"
#include "Sandbox.h"
#include "TestMain.h"

#include "gui/panel/PanelLabel.h"
#include "gui/panel/WinMain.h"
#include "core/text/Localisation.h"
#include "gui/veil/WinTransp.h"

#include <QDir>
#include <QFileInfo>
#include <QSlider>
#include <QToolButton>

#include <QScopeGuard>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using veiltest::fileBytes;
using veiltest::prefsFile;
using veiltest::writeBytes;
using veiltest::writeSettings;

// The settings file applied to the real windows at start-up and written back when the panel
// closes. Parsing and formatting on their own are covered by the unit tests.

namespace {

// The settings file's name inside the sandbox's prefs folder; after a failed save on a full disk
// it must be the only entry left there.
const QString PrefsName = u"Veilometer Prefs.txt"_s;
// Exact text the fake platform must record when something exists under the settings file's name
// but cannot be read; unreadableFile compares the whole message list against it.
const QString ReadError = u"Error ! Please contact the authors.\nPrefsCharger, problem while reading file!"_s;
// Exact text expected when saving at quit fails; every row of failedWriteKeepsWhatWasThere and the
// folder row of unreadableFile compare the message list against it.
const QString WriteError = u"Error ! Please contact the authors.\nPrefsSauver, problem while writing file!"_s;

// The ":"-path the settings file stores for a POSIX path on the volume "Root" at "/".
QString storedPath(const QString &posixPath) { return u"Root"_s + QString(posixPath).replace(u'/', u':'); }

// Three beeps, each wait of 10 ticks starting with a reading of the double's clock.
QString beepSpacingProblem(const QList<quint64> &beeps)
{
    // Any count other than three is itself the problem, so a missing or extra beep is reported
    // before any spacing is looked at.
    if (beeps.size() != 3)
        return u"%1 beeps"_s.arg(beeps.size());
    for (int i = 1; i < beeps.size(); ++i) {
        // Ticks are unsigned, so a beep recorded before its predecessor wraps to a huge gap and
        // fails the upper bound.
        const quint64 gap = beeps.at(i) - beeps.at(i - 1);
        // Starting the wait from a clock reading lets it end on 10 or 11 ticks; beeps at 100, 110,
        // 121 pass, while 100, 109 gives "beeps 9 ticks apart".
        if (gap < 10 || gap > 11)
            return u"beeps %1 ticks apart"_s.arg(gap);
    }
    // An empty string means the spacing is right; callers verify emptiness and pass the text as
    // the failure message.
    return {};
}

// Shorthands for the harness's panel and veil, used by each test only after startProgram.
WinMain &panel() { return veiltest::panel(); }
WinTransp &veil() { return veiltest::veil(); }

// The panel's front button clicked with Option: the veil switches between full screen and a
// window, the way a user does it.
void toggleVeilFullScreen()
{
    platform::FakePlatform &fake = veiltest::fake();
    // Holds Option down on the fake platform for the click alone.
    fake.alt = true;
    panel().BevButtFront()->click();
    // Released at once so later clicks in the same test are plain ones.
    fake.alt = false;
}

} // namespace

// Each test function and data row gets a new sandbox from init, and cleanup resets the windows, so
// no row sees the files or window state of another.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { veiltest::resetWindows(); }

    void withoutStoredSettings_data();
    void withoutStoredSettings();
    void panelPlace_data();
    void panelPlace();
    void veilBounds_data();
    void veilBounds();
    void sliderValue_data();
    void sliderValue();
    void unreadableFile_data();
    void unreadableFile();
    void roundTrip();
    void failedWriteKeepsWhatWasThere_data();
    void failedWriteKeepsWhatWasThere();

private:
    QString at(const QString &relative) const { return m_sandbox.at(relative); }
    // Where the panel lands when no usable place is stored: 20 pixels in from the right edge of a
    // 1920-wide screen, 50 down; with the panel 170 wide, as the 1750/1751 rows imply, that is
    // (1730, 50).
    QPoint fallbackPanelPlace() const { return {1920 - WinMain::ContentWidth - 20, 50}; }

    veiltest::Sandbox m_sandbox;
};

// Qt runs this before every data row, so each row writes its settings into a freshly made sandbox.
void TestSettings::init() { m_sandbox.make(); }

void TestSettings::withoutStoredSettings_data()
{
    // Null and empty differ here: null writes no file, empty writes a zero-byte file, and only the
    // missing file raises the note alert.
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<bool>("note");

    // clang-format off
    QTest::newRow("no file") << QByteArray() << true;
    QTest::newRow("empty file") << QByteArray("") << false;
    // Each line misses the form the reader accepts (two spaces before the separator, no separator,
    // a key that is never written), so nothing is applied; the file exists, so no alert either.
    QTest::newRow("only lines that are not settings")
        << QByteArray("Fenetre Win  :@: 10,100\nSlider Transp 40\nCouleur :@: rouge\n\n") << false;
    // clang-format on
}

void TestSettings::withoutStoredSettings()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, note);
    if (!content.isNull())
        writeBytes(prefsFile(), content);

    // The settings are read during start-up, so the file has to be in place before this call.
    veiltest::startProgram();
    platform::FakePlatform &fake = veiltest::fake();

    // Every check below is a built-in default, identical in all three rows.
    QCOMPARE(panel().geometry().topLeft(), fallbackPanelPlace());
    QCOMPARE(panel().width(), WinMain::ContentWidth);
    QVERIFY(panel().DisclosTriang()->isChecked());
    QVERIFY(veil().isFullScreen());
    // The veil starts full screen yet keeps 300 x 200 at (20, 50) as the bounds to return to in
    // window mode.
    QCOMPARE(veil().normalGeometry(), QRect(20, 50, 300, 200));
    // The default of 60 shows in three places: the slider, the sheet opacity 0.6 and the label
    // "60%".
    QCOMPARE(panel().SliderTransp()->value(), 60);
    QCOMPARE(veiltest::veil().sheetOpacity(), 0.6);
    QCOMPARE(panel().StTextPCentTransp()->text(), u"60%"_s);
    QVERIFY(panel().BevButtFront()->isChecked());
    QCOMPARE(panel().ImgFondElt, FileElement(fake.pictures));
    // Only a missing file brings the note alert; a file that exists but holds nothing usable is
    // silent.
    QCOMPARE(fake.alerts.size(), note ? 1 : 0);
    if (note)
        QCOMPARE(fake.alerts.first().message, Localisation::Txt_NotesInfos());
    // A missing or useless file is not an error, so nothing beeps and no message is shown.
    QVERIFY(fake.beeps.isEmpty());
    QVERIFY(fake.messages.isEmpty());
}

void TestSettings::panelPlace_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QPoint>("place"); // (-1, -1): the fallback place
    QTest::addColumn<bool>("open");

    // A sentinel the test maps to fallbackPanelPlace, since the fallback depends on the panel's
    // width.
    const QPoint fallback(-1, -1);
    // Room for the folded panel under any menu bar, not for the open one.
    const int onlyFolded = 1080 - 100;

    // clang-format off
    QTest::newRow("top 37 fails") << QStringList{u"Fenetre Win :@: 400,37"_s} << fallback << true;
    // With the row above, fixes the lowest accepted top at 38; the veil's bounds keep the same
    // limit.
    QTest::newRow("top 38 passes") << QStringList{u"Fenetre Win :@: 400,38"_s} << QPoint(400, 38) << true;
    QTest::newRow("left -1 fails") << QStringList{u"Fenetre Win :@: -1,100"_s} << fallback << true;
    // x plus the panel's width may equal 1920 but not exceed it: 1750 is kept, 1751 falls back.
    QTest::newRow("right edge on the screen's edge passes")
        << QStringList{u"Fenetre Win :@: 1750,100"_s} << QPoint(1750, 100) << true;
    QTest::newRow("one pixel beyond the right edge fails")
        << QStringList{u"Fenetre Win :@: 1751,100"_s} << fallback << true;
    // clang-format on
    // The triangle's line comes after the place's, yet the place is checked at the folded height.
    // clang-format off
    QTest::newRow("fits only folded, folded")
        << QStringList{u"Fenetre Win :@: 400,%1"_s.arg(onlyFolded), u"Disclos Triangle :@: False"_s}
        << QPoint(400, onlyFolded) << false;
    // Left open, the unfolded height is checked; it does not fit at 980, so the place falls back
    // while the panel stays open.
    QTest::newRow("fits only folded, left open")
        << QStringList{u"Fenetre Win :@: 400,%1"_s.arg(onlyFolded), u"Disclos Triangle :@: True"_s} << fallback
        << true;
    // The triangle comes first here, and an empty value reads as folded rather than as the default
    // open state.
    QTest::newRow("fits only folded, empty value folds")
        << QStringList{u"Disclos Triangle :@: "_s, u"Fenetre Win :@: 400,%1"_s.arg(onlyFolded)}
        << QPoint(400, onlyFolded) << false;
    // Keys and the word true are matched whatever their case.
    QTest::newRow("true in small letters stays open")
        << QStringList{u"disclos triangle :@: true"_s, u"fenetre win :@: 400,38"_s} << QPoint(400, 38) << true;
    // clang-format on
}

void TestSettings::panelPlace()
{
    QFETCH(QStringList, lines);
    QFETCH(QPoint, place);
    QFETCH(bool, open);
    writeSettings(lines);

    veiltest::startProgram();

    // Maps the sentinel row value to the computed fallback place.
    QCOMPARE(panel().geometry().topLeft(), place == QPoint(-1, -1) ? fallbackPanelPlace() : place);
    QCOMPARE(panel().DisclosTriang()->isChecked(), open);
    // The content's height follows the triangle, which is why a folded panel at 980 still ends on
    // the screen.
    QCOMPARE(panel().content()->height(), open ? WinMain::UnfoldedHeight : WinMain::FoldedHeight);
    // A stored place that is rejected falls back silently, without any alert.
    QVERIFY(veiltest::fake().alerts.isEmpty());
}

void TestSettings::veilBounds_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QRect>("windowed"); // the bounds shown in window mode

    // clang-format off
    QTest::newRow("full screen, returns to the stored bounds")
        << QStringList{u"Fenetre Transp :@: 20,50,300,200"_s, u"WinTransp PleinEcran :@: True"_s} << true
        << QRect(20, 50, 300, 200);
    // The order of lines does not matter, and TRUE in capitals reads as true.
    QTest::newRow("full screen elsewhere, returns to the stored bounds")
        << QStringList{u"WinTransp PleinEcran :@: TRUE"_s, u"Fenetre Transp :@: 100,120,400,300"_s} << true
        << QRect(100, 120, 400, 300);
    QTest::newRow("window") << QStringList{u"Fenetre Transp :@: 100,120,400,300"_s, u"WinTransp PleinEcran :@: False"_s}
                            << false << QRect(100, 120, 400, 300);
    // The veil keeps the same top limit of 38 as the panel; a rejected rect falls back to the
    // built-in 20, 50, 300, 200.
    QTest::newRow("window above top 38 falls back")
        << QStringList{u"Fenetre Transp :@: 100,37,400,300"_s, u"WinTransp PleinEcran :@: False"_s} << false
        << QRect(20, 50, 300, 200);
    // 1921 is one pixel wider than the screen; "no" reads as not full screen.
    QTest::newRow("window wider than the screen falls back")
        << QStringList{u"Fenetre Transp :@: 0,38,1921,300"_s, u"WinTransp PleinEcran :@: no"_s} << false
        << QRect(20, 50, 300, 200);
    // clang-format on
}

void TestSettings::veilBounds()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, fullScreen);
    QFETCH(QRect, windowed);
    writeSettings(lines);

    veiltest::startProgram();

    QCOMPARE(veil().isFullScreen(), fullScreen);
    QVERIFY(veil().isVisible());
    // A full-screen veil has the screen's geometry, so it is switched to window mode first to
    // expose the stored bounds.
    if (fullScreen) {
        toggleVeilFullScreen();
        QVERIFY(!veil().isFullScreen());
    }
    QCOMPARE(veil().geometry(), windowed);
}

void TestSettings::sliderValue_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("slider");
    QTest::addColumn<bool>("front");

    // clang-format off
    QTest::newRow("250 is pulled to 100") << u"250"_s << 100 << true;
    // Out-of-range values are clamped to 0..100 rather than rejected.
    QTest::newRow("-5 is pulled to 0") << u"-5"_s << 0 << false;
    // Text that is not a number gives 0, not the default 60.
    QTest::newRow("not a number reads 0") << u"abc"_s << 0 << false;
    QTest::newRow("4 leaves the front button off") << u"4"_s << 4 << false;
    // The front button follows the slider: on from 5 upward, off from 0 to 4.
    QTest::newRow("5 turns the front button on") << u"5"_s << 5 << true;
    // clang-format on
}

void TestSettings::sliderValue()
{
    QFETCH(QString, stored);
    QFETCH(int, slider);
    QFETCH(bool, front);
    writeSettings({u"Slider Transp :@: "_s + stored});

    veiltest::startProgram();

    QCOMPARE(panel().SliderTransp()->value(), slider);
    // The sheet's opacity is the slider value over 100, so 35 gives 0.35.
    QCOMPARE(veiltest::veil().sheetOpacity(), slider / 100.0);
    QCOMPARE(panel().StTextPCentTransp()->text(), QString::number(slider) + u'%');
    QCOMPARE(panel().BevButtFront()->isChecked(), front);
    QVERIFY(veiltest::fake().beeps.isEmpty());
    QVERIFY(veiltest::fake().messages.isEmpty());
}

void TestSettings::unreadableFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("replacedAtQuit");
    // clang-format off
    QTest::newRow("folder") << u"folder"_s << false;
    // clang-format on
    // Opening a pipe waits for a writer; the start must not.
    // clang-format off
    QTest::newRow("pipe") << u"pipe"_s << true;
    QTest::newRow("socket") << u"socket"_s << true;
    // clang-format on
}

// Something that exists under the file's name but cannot be read as a file.
void TestSettings::unreadableFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, replacedAtQuit);
    // The POSIX calls below need the path as local 8-bit bytes.
    const QByteArray name = QFile::encodeName(prefsFile());
    // -1 means no socket was made; the guard closes one only if it exists, even when a failed
    // check returns early.
    int socket = -1;
    const auto closeSocket = qScopeGuard([&socket] {
        if (socket >= 0)
            ::close(socket);
    });
    if (kind == u"folder") {
        QVERIFY(QDir().mkdir(prefsFile()));
    } else if (kind == u"pipe") {
        // A FIFO with no writer: opening it for reading would block, which the alarm below guards
        // against.
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    } else {
        socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path also needs the terminating zero, supplied by the zeroed struct, so the name
        // must be strictly shorter.
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        // bind creates the socket file under the settings file's name; listen leaves it a live
        // listening socket.
        QCOMPARE(::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        QCOMPARE(::listen(socket, 1), 0);
    }
    // A start that blocks ends the test run here instead of hanging it.
    ::alarm(20);
    // If the start blocks, SIGALRM's default action ends the process after 20 seconds.
    veiltest::startProgram();
    ::alarm(0);
    platform::FakePlatform &fake = veiltest::fake();

    // The beeps after the first come from the event loop.
    QTRY_COMPARE(fake.beeps.size(), 3);
    const QString spacing = beepSpacingProblem(fake.beeps);
    QVERIFY2(spacing.isEmpty(), qPrintable(spacing));
    // Exactly one read error is shown, not one per attempt or per setting.
    QCOMPARE(fake.messages, QStringList{ReadError});
    // Besides the error, the note alert appears as when no file exists.
    QCOMPARE(fake.alerts.size(), 1);
    QCOMPARE(fake.alerts.first().message, Localisation::Txt_NotesInfos());
    QCOMPARE(panel().SliderTransp()->value(), 60);
    QCOMPARE(veiltest::veil().sheetOpacity(), 0.6);
    QCOMPARE(panel().ImgFondElt, FileElement(fake.pictures));
    // Places and full screen are not applied: the veil keeps the size it was created with.
    QVERIFY(!veil().isFullScreen());
    QCOMPARE(veil().size(), QSize(300, 200));
    QVERIFY(veil().isVisible());
    QVERIFY(panel().isVisible());
    // A read error leaves the program running, unlike a failed save, after which controlsLive is
    // false.
    QVERIFY(veiltest::app().lifecycle().controlsLive());

    // Quitting replaces a pipe or a socket with the settings without ever opening it; a
    // folder cannot be replaced and is reported.
    fake.beeps.clear();
    // Cleared so only what the quit produces is checked.
    fake.messages.clear();
    ::alarm(20);
    // Closing the panel saves the settings; the alarm again stops a save that would open the pipe
    // and block.
    panel().close();
    ::alarm(0);
    QCOMPARE(fake.messages, replacedAtQuit ? QStringList() : QStringList{WriteError});
    QTRY_COMPARE(fake.beeps.size(), replacedAtQuit ? 0 : 3);
    // For a pipe or a socket the name now holds a regular file; a folder stays a folder.
    QCOMPARE(QFileInfo(prefsFile()).isFile(), replacedAtQuit);
    if (replacedAtQuit)
        QVERIFY(fileBytes(prefsFile()).startsWith("Fenetre Win :@: "));
}

void TestSettings::roundTrip()
{
    veiltest::startProgram();
    platform::FakePlatform &fake = veiltest::fake();

    // Three changes from the defaults: opacity 35, the panel folded, a new place.
    panel().SliderTransp()->setValue(35);
    panel().DisclosTriang()->click();
    panel().move(300, 200);
    // The place is read back after the move so the test compares what the panel really holds.
    const QPoint place = panel().geometry().topLeft();
    // Switching to window mode, setting bounds and switching back makes the file store a windowed
    // rect while full screen is on.
    toggleVeilFullScreen();
    QVERIFY(!veil().isFullScreen());
    veil().setGeometry(100, 120, 400, 300);
    toggleVeilFullScreen();
    QVERIFY(veil().isFullScreen());
    // Cleared so only the quit caused by the close is counted.
    fake.quits.clear();

    panel().close();

    // Exactly one quit, with status 0.
    QCOMPARE(fake.quits, QList<int>{0});
    QVERIFY(fake.beeps.isEmpty());
    QVERIFY(fake.messages.isEmpty());
    const QString text = QString::fromUtf8(fileBytes(prefsFile()));
    QVERIFY(text.endsWith(u'\n'));
    const QStringList lines = text.split(u'\n');
    // The final newline makes split yield an empty ninth entry.
    QCOMPARE(lines.size(), 9); // eight lines, each ended
    QCOMPARE(lines.mid(0, 6),
             (QStringList{u"Fenetre Win :@: %1,%2"_s.arg(place.x()).arg(place.y()), u"Disclos Triangle :@: False"_s,
                          u"Slider Transp :@: 35"_s, u"WinTransp PleinEcran :@: True"_s,
                          u"Fenetre Transp :@: 100,120,400,300"_s, u"Lancer Loupe :@: False"_s}));
    // Only the key is checked, not the stored path.
    QVERIFY(lines.at(6).startsWith(u"Chemin Loupe :@: "_s));
    // The picture folder is stored as a ':'-path on "Root"; e.g. "/tmp/x" becomes "Root:tmp:x".
    QCOMPARE(lines.at(7), u"Chemin Image Fond :@: "_s + storedPath(fake.pictures));

    // Windows and fake records are reset so the second start depends on the saved file alone.
    veiltest::resetWindows();
    fake.opacity.clear();
    fake.alerts.clear();
    veiltest::startProgram();

    // A file was present, so no note alert this time.
    QVERIFY(fake.alerts.isEmpty());
    QCOMPARE(panel().geometry().topLeft(), place);
    QVERIFY(!panel().DisclosTriang()->isChecked());
    QCOMPARE(panel().content()->height(), WinMain::FoldedHeight);
    QCOMPARE(panel().SliderTransp()->value(), 35);
    QCOMPARE(veiltest::veil().sheetOpacity(), 0.35);
    QCOMPARE(panel().ImgFondElt, FileElement(fake.pictures));
    QVERIFY(veil().isFullScreen());
    // Back in window mode, the veil returns to the bounds saved while it was full screen.
    toggleVeilFullScreen();
    QCOMPARE(veil().geometry(), QRect(100, 120, 400, 300));
}

namespace {
// Three ways a save can fail: the prefs folder gone, the file's name taken by a folder, too little
// room to write.
enum class WriteObstacle { FolderReplacedByFile, FileNameTakenByFolder, DiskFull };

// Writes beyond a few bytes fail as on a full disk, for as long as it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; with it
        // ignored, the write fails with EFBIG instead.
        std::signal(SIGXFSZ, SIG_IGN);
        // Kept so the destructor can put the previous limit back.
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limited = m_saved;
        limited.rlim_cur = bytes;
        // Stays false if the limit could not be set, which the test checks before relying on it.
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_saved); }
    bool active() const { return m_active; }

private:
    rlimit m_saved{};
    bool m_active = false;
};
} // namespace

void TestSettings::failedWriteKeepsWhatWasThere_data()
{
    QTest::addColumn<WriteObstacle>("obstacle");
    // clang-format off
    QTest::newRow("folder replaced by a file") << WriteObstacle::FolderReplacedByFile;
    QTest::newRow("file name taken by a folder") << WriteObstacle::FileNameTakenByFolder;
    QTest::newRow("disk full, earlier file kept") << WriteObstacle::DiskFull;
    // clang-format on
}

void TestSettings::failedWriteKeepsWhatWasThere()
{
    QFETCH(WriteObstacle, obstacle);
    // Written only in the DiskFull row, so that the save has an earlier file to leave untouched.
    const QByteArray earlier = "Fenetre Win :@: 300,200\nDisclos Triangle :@: True\nSlider Transp :@: 35\n"
                               "WinTransp PleinEcran :@: False\nFenetre Transp :@: 100,120,400,300\n";
    if (obstacle == WriteObstacle::DiskFull)
        writeBytes(prefsFile(), earlier);

    veiltest::startProgram();
    platform::FakePlatform &fake = veiltest::fake();
    // The DiskFull row reads 35 from the earlier file; the others start from the default 60.
    QCOMPARE(panel().SliderTransp()->value(), obstacle == WriteObstacle::DiskFull ? 35 : 60);
    // A value unlike both 35 and 60, so a partial save would show in the kept file.
    panel().SliderTransp()->setValue(80);
    fake.quits.clear();

    const QString folder = at(u"prefs"_s);
    const QString kept = u"/keep.txt"_s;
    const QByteArray inTheWay = "not a folder\n";
    switch (obstacle) {
    case WriteObstacle::FolderReplacedByFile:
        // The prefs folder becomes a regular file, so no settings file can be created inside it.
        QVERIFY(QDir(folder).removeRecursively());
        writeBytes(folder, inTheWay);
        panel().close();
        break;
    case WriteObstacle::FileNameTakenByFolder:
        QVERIFY(QDir().mkdir(prefsFile()));
        // A file inside keeps the folder non-empty; the check after quit reads it back unchanged.
        writeBytes(prefsFile() + kept, inTheWay);
        panel().close();
        break;
    case WriteObstacle::DiskFull: {
        // 16 bytes is less than the settings text, so the save fails; the limit is lifted when the
        // block ends, before the file is read back.
        const FileSizeLimit limit(16);
        QVERIFY(limit.active());
        panel().close();
        break;
    }
    }

    // The beeps after the first come from the event loop.
    QTRY_COMPARE(fake.beeps.size(), 3);
    const QString spacing = beepSpacingProblem(fake.beeps);
    QVERIFY2(spacing.isEmpty(), qPrintable(spacing));
    QCOMPARE(fake.messages, QStringList{WriteError});
    // The program still quits with status 0 after a failed save.
    QCOMPARE(fake.quits, QList<int>{0});
    // After a failed save the controls are no longer live, unlike after a failed read.
    QVERIFY(!veiltest::app().lifecycle().controlsLive());

    switch (obstacle) {
    case WriteObstacle::FolderReplacedByFile:
        QCOMPARE(fileBytes(folder), inTheWay);
        break;
    case WriteObstacle::FileNameTakenByFolder:
        QVERIFY(QFileInfo(prefsFile()).isDir());
        QCOMPARE(fileBytes(prefsFile() + kept), inTheWay);
        break;
    case WriteObstacle::DiskFull:
        // The earlier file must survive byte for byte, not be truncated or partly replaced.
        QCOMPARE(fileBytes(prefsFile()), earlier);
        // Nothing half-written left beside it.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{PrefsName});
        break;
    }
}

VEIL_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
