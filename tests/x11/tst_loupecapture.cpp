// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The loupe's X11 capture on a real X server: a window of known pixels is read back through
// shared memory and through the plain request, for areas inside it, across the screen's edge,
// and larger than the segment made first.

#include "window/X11ScreenSource.h"
#include "window/XcbCapture.h"

#include "shared/x11/XcbConnection.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTest>

using namespace loupe;

namespace {

const QRect Placed(100, 80, 400, 300);

QRgb patternAt(QPoint p) { return qRgb((p.x() * 5) & 255, (p.y() * 3) & 255, (p.x() * 7 + p.y() * 11) & 255); }

// Paints the pattern of the screen pixels it covers, outside the window manager's reach.
class PatternWindow final : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QImage image(size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, patternAt(Placed.topLeft() + QPoint(x, y)));
        QPainter(this).drawImage(0, 0, image);
    }
};

} // namespace

class TestLoupeCapture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsThePixels_data();
    void readsThePixels();
    void sourceGrabsThroughSharedMemory();

private:
    PatternWindow m_window;
};

void TestLoupeCapture::initTestCase()
{
    QVERIFY(shared::x11::connection());
    m_window.setFlags(Qt::Window | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
    m_window.setGeometry(Placed);
    m_window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    QTest::qWait(200); // painted and flushed to the server
}

void TestLoupeCapture::readsThePixels_data()
{
    QTest::addColumn<bool>("shared");
    QTest::addColumn<QList<QRect>>("areas"); // grabbed in turn with one capture object
    const QList<QRect> areas{QRect(300, 200, 31, 31), QRect(101, 81, 1, 1), QRect(120, 90, 17, 45),
                             // Larger than the segment so far: it grows.
                             QRect(100, 80, 400, 300), QRect(250, 150, 30, 30)};
    // clang-format off
    QTest::newRow("shared memory") << true << areas;
    QTest::newRow("plain request") << false << areas;
    // clang-format on
}

void TestLoupeCapture::readsThePixels()
{
    QFETCH(bool, shared);
    QFETCH(QList<QRect>, areas);
    xcb_connection_t *connection = shared::x11::connection();
    XcbCapture capture(connection, xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root);
    if (shared)
        QVERIFY2(capture.sharedMemory(), "the X server offers no MIT-SHM");
    else
        capture.avoidSharedMemory();
    for (const QRect &area : areas) {
        const QImage image = capture.grab(area);
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QCOMPARE(image.size(), area.size());
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                if ((image.pixel(x, y) | 0xff000000) != patternAt(area.topLeft() + QPoint(x, y)))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 of %3,%4 %5x%6")
                                         .arg(x)
                                         .arg(y)
                                         .arg(area.x())
                                         .arg(area.y())
                                         .arg(area.width())
                                         .arg(area.height())));
    }
    QCOMPARE(capture.sharedMemory(), shared);

    // Across the screen's edge only the part on the screen comes; off it nothing.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QCOMPARE(capture.grab(QRect(screen.width() - 10, screen.height() - 5, 30, 30)).size(), QSize(10, 5));
    QCOMPARE(capture.grab(QRect(-20, -20, 25, 30)).size(), QSize(5, 10));
    QVERIFY(capture.grab(QRect(screen.width(), 0, 10, 10)).isNull());
}

void TestLoupeCapture::sourceGrabsThroughSharedMemory()
{
    X11ScreenSource source(shared::x11::connection());
    const auto screen = source.screenAt(QPoint(300, 200));
    QVERIFY(screen);
    const QImage image = source.grab(QRect(290, 190, 21, 21), *screen);
    QCOMPARE(image.size(), QSize(21, 21));
    QCOMPARE(image.pixel(10, 10) | 0xff000000, patternAt(QPoint(300, 200)));
    QVERIFY(source.sharedMemory());
}

QTEST_MAIN(TestLoupeCapture)
#include "tst_loupecapture.moc"
