// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The loupe's window under the offscreen platform, with a known picture as the desktop: keys,
// wheel, freezing, the clipboard, following the pointer, and its settings file.

#include "logic/Frame.h"
#include "logic/Layout.h"
#include "logic/Settings.h"
#include "logic/Texts.h"
#include "logic/Zoom.h"
#include "window/LoupeWindow.h"
#include "window/ScreenSource.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace loupe;

namespace {

QRgb patternAt(QPoint p) { return qRgb((p.x() * 4) & 255, (p.y() * 4) & 255, (p.x() * 7 + p.y() * 13) & 255); }

// A 1000 x 700 desktop painted with patternAt; records what is asked of it.
class PictureSource final : public ScreenSource {
public:
    PictureSource() : picture(Screen.size(), QImage::Format_RGB32)
    {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, patternAt(QPoint(x, y)));
    }
    QPoint pointer() const override { return position; }
    QPoint devicePointer() const override { return device.value_or(position); }
    void movePointer(QPoint delta) override
    {
        position += delta;
        moves << delta;
    }
    std::optional<ScreenInfo> screenAt(QPoint p) const override
    {
        if (!Screen.contains(p))
            return std::nullopt;
        return ScreenInfo{Screen, 1, 60};
    }
    QImage grab(const QRect &device, const ScreenInfo &) override
    {
        grabs << device;
        return picture.copy(device);
    }

    static constexpr QRect Screen{0, 0, 1000, 700};
    QImage picture;
    QPoint position{300, 200};
    std::optional<QPoint> device; // set: a scaled screen, where a logical point covers several
    QList<QPoint> moves;
    QList<QRect> grabs;
};

} // namespace

class TestLoupeWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsTheCellsUnderThePointer();
    void statusSaysTheDevicePixel();
    void arrowKeysMoveThePointer_data();
    void arrowKeysMoveThePointer();
    void zoomKeysAndWheel_data();
    void zoomKeysAndWheel();
    void spaceFreezesTheView();
    void ctrlCCopiesTheCentreColour();
    void followsAMovingPointerAndRestsWhenItStops();
    void doesNotMagnifyItself();
    void readsAndWritesItsSettings();
    void comesBackWholeOnTheScreen_data();
    void comesBackWholeOnTheScreen();
    void pipeForSettingsGivesTheDefaults();
    void statusLineFollowsLanguageWidthAndZoom_data();
    void statusLineFollowsLanguageWidthAndZoom();

private:
    std::unique_ptr<LoupeWindow> open();
    QRgb cellColour(const LoupeWindow &w, QPoint pixel) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PictureSource> m_source;
    QString m_path;
};

void TestLoupeWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("Veilometer Loupe.txt"));
    m_source = std::make_unique<PictureSource>();
}

void TestLoupeWindow::cleanup()
{
    m_source.reset();
    m_dir.reset();
}

// Placed in the desktop's lower right, away from the pixels the tests look at.
std::unique_ptr<LoupeWindow> TestLoupeWindow::open()
{
    auto w = std::make_unique<LoupeWindow>(*m_source, m_path);
    if (!QFile::exists(m_path))
        w->move(700, 400);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    return w;
}

// The colour in the middle of a screen pixel's cell in the loupe's current frame.
QRgb TestLoupeWindow::cellColour(const LoupeWindow &w, QPoint pixel) const
{
    const Layout layout = layoutFor(w.viewSize(), w.zoom(), m_source->pointer());
    return w.frame().pixel(layout.cellOrigin(pixel) + QPoint(w.zoom() / 2, w.zoom() / 2)) | 0xff000000;
}

void TestLoupeWindow::statusSaysTheDevicePixel()
{
    // The logical point (300, 200) of a 2x screen covers device pixels 600..601, 400..401: the
    // status names the one in the centre cell, as the veil counts pixels.
    m_source->device = QPoint(601, 401);
    auto w = open();
    QVERIFY(w);
    QVERIFY(w->statusLine().startsWith(u"601, 401  "_qs));
    QCOMPARE(w->centreColour(), patternAt(QPoint(601, 401)));
}

void TestLoupeWindow::showsTheCellsUnderThePointer()
{
    auto w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"Loupe"_qs);
    QCOMPARE(w->size(), QSize(240, 240));
    QVERIFY(w->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(w->zoom(), DefaultZoom);
    QCOMPARE(w->centreColour(), patternAt(QPoint(300, 200)));
    QCOMPARE(w->statusLine(), u"300, 200  #B0205C  176, 32, 92  8\u00d7"_qs);
    for (const QPoint d : {QPoint(0, 0), QPoint(-3, 2), QPoint(5, -4), QPoint(-14, 12), QPoint(14, -12)})
        QCOMPARE(cellColour(*w, QPoint(300, 200) + d), patternAt(QPoint(300, 200) + d));
    // Only the shown area was captured, not the screen.
    QVERIFY(!m_source->grabs.isEmpty());
    QCOMPARE(m_source->grabs.last(), layoutFor(w->viewSize(), 8, QPoint(300, 200)).wanted);
    // What the window paints is that frame.
    const QImage shown = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint middle = layoutFor(w->viewSize(), 8, QPoint(300, 200)).centreCell + QPoint(4, 4);
    QCOMPARE(shown.pixel(middle) | 0xff000000, patternAt(QPoint(300, 200)));
}

void TestLoupeWindow::arrowKeysMoveThePointer_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QPoint>("delta");
    // clang-format off
    QTest::newRow("left") << int(Qt::Key_Left) << false << QPoint(-1, 0);
    QTest::newRow("right") << int(Qt::Key_Right) << false << QPoint(1, 0);
    QTest::newRow("up") << int(Qt::Key_Up) << false << QPoint(0, -1);
    QTest::newRow("down") << int(Qt::Key_Down) << false << QPoint(0, 1);
    QTest::newRow("shift left") << int(Qt::Key_Left) << true << QPoint(-10, 0);
    QTest::newRow("shift right") << int(Qt::Key_Right) << true << QPoint(10, 0);
    QTest::newRow("shift up") << int(Qt::Key_Up) << true << QPoint(0, -10);
    QTest::newRow("shift down") << int(Qt::Key_Down) << true << QPoint(0, 10);
    // clang-format on
}

void TestLoupeWindow::arrowKeysMoveThePointer()
{
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(QPoint, delta);
    auto w = open();
    QVERIFY(w);
    QTest::keyClick(w.get(), Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(m_source->moves, QList<QPoint>{delta});
    // The view lands on the new pixel at once.
    QCOMPARE(w->centreColour(), patternAt(QPoint(300, 200) + delta));
    QTest::keyClick(w.get(), Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(m_source->pointer(), QPoint(300, 200) + 2 * delta);
}

void TestLoupeWindow::zoomKeysAndWheel_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("zoom");
    // clang-format off
    QTest::newRow("plus") << "+" << 1 << 12;
    QTest::newRow("equal (plus unshifted)") << "=" << 1 << 12;
    QTest::newRow("minus") << "-" << 1 << 6;
    QTest::newRow("plus to the end") << "+" << 20 << 32;
    QTest::newRow("minus to the end") << "-" << 20 << 2;
    QTest::newRow("wheel up a notch") << "wheel 120" << 1 << 12;
    QTest::newRow("wheel down two notches") << "wheel -120" << 2 << 4;
    QTest::newRow("half notches add up") << "wheel 60" << 3 << 12;
    // clang-format on
}

void TestLoupeWindow::zoomKeysAndWheel()
{
    QFETCH(QString, input);
    QFETCH(int, times);
    QFETCH(int, zoom);
    auto w = open();
    QVERIFY(w);
    for (int i = 0; i < times; ++i) {
        if (input.startsWith(u"wheel")) {
            const int delta = input.section(QLatin1Char(' '), 1).toInt();
            const QPointF at(50, 50);
            QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(w.get(), &wheel);
        } else {
            QTest::keyClicks(w.get(), input);
        }
    }
    QCOMPARE(w->zoom(), zoom);
    // The frame follows: the cells are the new size, still the right colours, and the capture
    // covers the new view.
    QCOMPARE(cellColour(*w, QPoint(301, 199)), patternAt(QPoint(301, 199)));
    QCOMPARE(m_source->grabs.last(), layoutFor(w->viewSize(), zoom, QPoint(300, 200)).source(PictureSource::Screen));
}

void TestLoupeWindow::spaceFreezesTheView()
{
    auto w = open();
    QVERIFY(w);
    QTest::keyClick(w.get(), Qt::Key_Space);
    QVERIFY(w->frozen());
    QVERIFY(w->statusLine().endsWith(u"(fig\u00e9)"));
    m_source->position = QPoint(500, 100);
    const int grabs = m_source->grabs.size();
    for (int i = 0; i < 10; ++i)
        w->look();
    QCOMPARE(m_source->grabs.size(), grabs);
    QCOMPARE(w->centreColour(), patternAt(QPoint(300, 200)));
    // Zooming out a frozen view shows the pixels that were around, not empty cells.
    QTest::keyClicks(w.get(), QStringLiteral("----"));
    QCOMPARE(w->zoom(), 2);
    QCOMPARE(m_source->grabs.size(), grabs);
    const QPoint far = QPoint(300, 200) + QPoint(50, 45);
    const Layout frozenLayout = layoutFor(w->viewSize(), 2, QPoint(300, 200));
    QCOMPARE(w->frame().pixel(frozenLayout.cellOrigin(far)) | 0xff000000, patternAt(far));
    // Arrow keys still move the pointer; the view stays.
    QTest::keyClick(w.get(), Qt::Key_Right);
    QCOMPARE(m_source->pointer(), QPoint(501, 100));
    QCOMPARE(w->centreColour(), patternAt(QPoint(300, 200)));
    // Space again: the view catches up with the pointer.
    QTest::keyClick(w.get(), Qt::Key_Space);
    QVERIFY(!w->frozen());
    QCOMPARE(w->centreColour(), patternAt(QPoint(501, 100)));
    QVERIFY(!w->statusLine().contains(u"fig"));
}

void TestLoupeWindow::ctrlCCopiesTheCentreColour()
{
    auto w = open();
    QVERIFY(w);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(w.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"#B0205C"_qs);
    // The pointer moved since the last look: the copy is of the pixel under it now.
    m_source->position = QPoint(301, 210);
    QTest::keyClick(w.get(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"#B448E5"_qs);
    // A plain C copies nothing.
    m_source->position = QPoint(10, 10);
    QTest::keyClick(w.get(), Qt::Key_C);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"#B448E5"_qs);
}

void TestLoupeWindow::followsAMovingPointerAndRestsWhenItStops()
{
    auto w = open();
    QVERIFY(w);
    for (int i = 1; i <= 5; ++i) {
        m_source->position = QPoint(300 + i, 200 + 2 * i);
        w->look();
        QCOMPARE(w->centreColour(), patternAt(m_source->position));
    }
    // Still for 20 s of looks (the idle pace is 4 a second): at most one capture a second.
    const int before = m_source->grabs.size();
    for (int i = 0; i < 80 + 30; ++i)
        w->look();
    QVERIFY2(m_source->grabs.size() - before <= 21, qPrintable(QString::number(m_source->grabs.size() - before)));
    QVERIFY(m_source->grabs.size() - before >= 15); // but the picture is kept fresh
}

void TestLoupeWindow::doesNotMagnifyItself()
{
    auto w = open();
    QVERIFY(w);
    const QRgb before = *w->centreColour();
    m_source->position = w->frameGeometry().center();
    const int grabs = m_source->grabs.size();
    for (int i = 0; i < 50; ++i)
        w->look();
    QCOMPARE(m_source->grabs.size(), grabs);
    QCOMPARE(*w->centreColour(), before);
}

void TestLoupeWindow::readsAndWritesItsSettings()
{
    {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Zoom :@: 12\nSize :@: 300, 260\nPlace :@: 120, 90\n");
    }
    auto w = open();
    QVERIFY(w);
    QCOMPARE(w->zoom(), 12);
    QCOMPARE(w->size(), QSize(300, 260));
    QCOMPARE(w->geometry().topLeft(), QPoint(120, 90));
    QTest::keyClick(w.get(), Qt::Key_Plus);
    w->setGeometry(QRect(200, 150, 320, 280));
    QVERIFY(w->close());
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("Zoom :@: 16\nSize :@: 320, 280\nPlace :@: 200, 150\n"));
}

void TestLoupeWindow::comesBackWholeOnTheScreen_data()
{
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QSize>("size"); // empty: as large as the screen
    // clang-format off
    QTest::newRow("off every screen") << QByteArray("Size :@: 250, 250\nPlace :@: 30000, -30000\n") << QSize(250, 250);
    QTest::newRow("near INT_MAX") << QByteArray("Size :@: 250, 250\nPlace :@: 2147483647, 2147483600\n")
                                  << QSize(250, 250);
    QTest::newRow("half off") << QByteArray("Size :@: 300, 300\nPlace :@: -150, 20\n") << QSize(300, 300);
    QTest::newRow("larger than the screen") << QByteArray("Size :@: 4000, 3000\nPlace :@: 10, 10\n") << QSize();
    // clang-format on
}

void TestLoupeWindow::comesBackWholeOnTheScreen()
{
    QFETCH(QByteArray, saved);
    QFETCH(QSize, size);
    {
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(saved);
    }
    auto w = open();
    QVERIFY(w);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(w->size(), size.isEmpty() ? screen.size() : size);
    const QRect placed = w->geometry();
    // A window as large as the screen is shifted by its frame, which only the platform knows.
    QVERIFY2(size.isEmpty() ? screen.contains(placed.topLeft()) : screen.contains(placed),
             qPrintable(QStringLiteral("%1,%2 %3x%4 on a screen of %5x%6")
                            .arg(placed.x())
                            .arg(placed.y())
                            .arg(placed.width())
                            .arg(placed.height())
                            .arg(screen.width())
                            .arg(screen.height())));
}

void TestLoupeWindow::pipeForSettingsGivesTheDefaults()
{
    QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
    // A start that blocks ends the test run here instead of hanging it.
    ::alarm(20);
    auto w = open();
    ::alarm(0);
    QVERIFY(w);
    QCOMPARE(w->zoom(), DefaultZoom);
    QCOMPARE(w->size(), DefaultSize);
    // Closing replaces the pipe with the settings, without opening it.
    ::alarm(20);
    QVERIFY(w->close());
    ::alarm(0);
    QVERIFY(QFileInfo(m_path).isFile());
    QCOMPARE(readSettings(m_path).zoom, DefaultZoom);
}

void TestLoupeWindow::statusLineFollowsLanguageWidthAndZoom_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("mark");
    for (const int width : {MinSize.width(), 240, 600}) {
        // clang-format off
        QTest::addRow("fr %d", width) << int(Language::Choice::French) << width << u"(fig\u00e9)"_qs;
        QTest::addRow("en %d", width) << int(Language::Choice::English) << width << u"(frozen)"_qs;
        // clang-format on
    }
}

void TestLoupeWindow::statusLineFollowsLanguageWidthAndZoom()
{
    QFETCH(int, language);
    QFETCH(int, width);
    QFETCH(QString, mark);
    LoupeWindow w(*m_source, m_path, Language::Choice(language));
    w.setGeometry(700 - width, 400, width, 200);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(&w, Qt::Key_Plus);
    QTest::keyClick(&w, Qt::Key_Space);
    const QString line = w.statusLine();
    QVERIFY2(line.endsWith(u"12\u00d7  "_qs + mark) || line.endsWith(u"12\u00d7 "_qs + mark), qPrintable(line));
    QVERIFY2(line.contains(hexText(patternAt(QPoint(300, 200)))), qPrintable(line));
    const QFontMetrics metrics(QGuiApplication::font());
    QVERIFY2(metrics.horizontalAdvance(line) <= statusTextWidth(width), qPrintable(line));
    // The widest window has room for everything.
    if (width == 600)
        QVERIFY2(line.contains(rgbText(patternAt(QPoint(300, 200)))), qPrintable(line));
}

QTEST_MAIN(TestLoupeWindow)
#include "tst_loupewindow.moc"
