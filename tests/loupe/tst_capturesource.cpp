// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The source the loupe ends up with when the session's compositor cannot be reached, and what
// its window shows when nothing can read the screen.

#include "logic/CaptureNotice.h"
#include "logic/Frame.h"
#include "window/CaptureSource.h"
#include "window/LoupeWindow.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace loupe;

// Lets CaptureKind serve as a QTest data column.
Q_DECLARE_METATYPE(loupe::CaptureKind)

namespace {

// A 400 x 300 desktop of one colour.
class FlatSource final : public ScreenSource {
public:
    // Both pointer positions report the same point, so the test can check that each is passed
    // through unchanged.
    QPoint pointer() const override { return position; }
    QPoint devicePointer() const override { return position; }
    void movePointer(QPoint delta) override { position += delta; }
    std::optional<ScreenInfo> screenAt(QPoint p) const override
    {
        // Only points inside the 400 x 300 rectangle are on a screen, given as ScreenInfo{Screen,
        // 1, 60}; any other point gives no screen.
        return Screen.contains(p) ? std::optional<ScreenInfo>(ScreenInfo{Screen, 1, 60}) : std::nullopt;
    }
    QImage grab(const QRect &device, const ScreenInfo &) override
    {
        // Whatever rectangle is asked for, the image has its size and is filled with Colour, so
        // any pixel of a real grab can be checked against Colour.
        QImage image(device.size(), QImage::Format_RGB32);
        image.fill(Colour);
        return image;
    }

    static constexpr QRect Screen{0, 0, 400, 300};
    static constexpr QRgb Colour = 0xff336699;
    QPoint position{200, 150};
};

} // namespace

class TestCaptureSource : public QObject {
    Q_OBJECT
private slots:
    void init();
    void fallsBackWithoutACompositor_data();
    void fallsBackWithoutACompositor();
    void noticeInsteadOfPixels_data();
    void noticeInsteadOfPixels();

private:
    // Created afresh by init() for each test function, so a socket path inside it names something
    // no compositor listens on.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestCaptureSource::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestCaptureSource::fallsBackWithoutACompositor_data()
{
    QTest::addColumn<bool>("setDisplay");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<CaptureKind>("expected");

    // clang-format off
    QTest::newRow("x11 session") << false << "x11" << "XFCE" << CaptureKind::X11;
    QTest::newRow("stale display in x11") << true << "x11" << "XFCE" << CaptureKind::X11;
    // A wayland session whose display socket has nothing behind it ends on None, whatever the
    // desktop.
    QTest::newRow("wayland, no compositor") << true << "wayland" << "sway" << CaptureKind::None;
    QTest::newRow("kde, no compositor, no bus") << true << "wayland" << "KDE" << CaptureKind::None;
    QTest::newRow("gnome, no compositor, no bus") << true << "wayland" << "GNOME" << CaptureKind::None;
    // clang-format on
}

// Pointer and screen queries must reach the wrapped desktop source for every kind chosen, but
// pixels come through only when X11 was chosen.
void TestCaptureSource::fallsBackWithoutACompositor()
{
    QFETCH(bool, setDisplay);
    QFETCH(QString, sessionType);
    QFETCH(QString, desktop);
    QFETCH(CaptureKind, expected);
    // A socket path in an empty folder: nothing listens there.
    const QString display = setDisplay ? m_dir->filePath(QStringLiteral("wayland-7")) : QString();
    FlatSource desktopSource;
    CaptureSource capture(desktopSource, SessionEnvironment{display, sessionType, desktop});
    QCOMPARE(capture.kind(), expected);

    ScreenSource &source = capture.source();
    desktopSource.position = QPoint(12, 34);
    QCOMPARE(source.pointer(), QPoint(12, 34));
    QCOMPARE(source.devicePointer(), QPoint(12, 34));
    source.movePointer(QPoint(3, -4));
    // 12 + 3 = 15 and 34 - 4 = 30: the move was applied to the wrapped source.
    QCOMPARE(desktopSource.position, QPoint(15, 30));
    QVERIFY(source.screenAt(QPoint(10, 10)));
    QVERIFY(!source.screenAt(QPoint(500, 10)));

    // A 4 x 4 grab well inside the flat screen; a real grab returns Colour at every pixel.
    const QImage pixels = source.grab(QRect(10, 10, 4, 4), ScreenInfo{FlatSource::Screen, 1, 60});
    if (expected == CaptureKind::X11) {
        QCOMPARE(pixels.size(), QSize(4, 4));
        QCOMPARE(pixels.pixel(2, 2), FlatSource::Colour);
    } else {
        // XWayland's black root is never passed off as the screen.
        QVERIFY(pixels.isNull());
    }
}

void TestCaptureSource::noticeInsteadOfPixels_data()
{
    QTest::addColumn<Language::Choice>("language");
    // clang-format off
    QTest::newRow("French") << Language::Choice::French;
    QTest::newRow("English") << Language::Choice::English;
    // clang-format on
}

// The window is built on a source that can read nothing and is given the no-capture text for the
// row's language, then looked through once.
void TestCaptureSource::noticeInsteadOfPixels()
{
    QFETCH(Language::Choice, language);
    FlatSource desktopSource;
    CaptureSource capture(desktopSource, SessionEnvironment{m_dir->filePath(QStringLiteral("wayland-7")),
                                                            QStringLiteral("wayland"), QString()});
    QCOMPARE(capture.kind(), CaptureKind::None);
    LoupeWindow w(capture.source(), m_dir->filePath(QStringLiteral("Veilometer Loupe.txt")), language);
    w.setNotice(noCaptureText(language));
    w.resize(360, 200);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.look();

    QCOMPARE(w.notice(), noCaptureText(language));
    // Without pixels there is no centre colour, and nothing containing '#' appears in the status
    // line.
    QVERIFY(!w.centreColour());
    QVERIFY(!w.statusLine().contains(QLatin1Char('#')));

    // The view is the neutral grey with light text on it: no black, and none of the desktop.
    const QImage shown = w.grab(QRect(QPoint(0, 0), w.viewSize())).toImage().convertToFormat(QImage::Format_RGB32);
    int grey = 0, light = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            // No pixel may be more than 8 grey levels darker than Outside, and none may be the
            // desktop's colour.
            QVERIFY2(qGray(pixel) >= qGray(Outside) - 8,
                     qPrintable(QStringLiteral("dark pixel at %1,%2").arg(x).arg(y)));
            QVERIFY(pixel != FlatSource::Colour);
            grey += pixel == Outside;
            // Pixels with a grey level above 160 are counted as the notice's text.
            light += qGray(pixel) > 160;
        }
    }
    // More than half of the view must be exactly Outside.
    QVERIFY(grey > shown.width() * shown.height() / 2);
    QVERIFY(light > 20); // the text is there

    // Ctrl+C has no colour to give: the clipboard keeps what it had.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // With no colour under the loupe, Ctrl+C must leave the clipboard's text as it was.
    QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

// A full GUI application is needed here, since a window is shown and the clipboard is used.
QTEST_MAIN(TestCaptureSource)
#include "tst_capturesource.moc"
