// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PictureWait.h"
#include "Sandbox.h"
#include "TestMain.h"
#include "VeilInput.h"

#include "gui/app/DisplayMenu.h"
#include "gui/panel/PanelLabel.h"
#include "gui/panel/WinMain.h"
#include "gui/util/FileElement.h"
#include "gui/veil/WinTransp.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>

#include <cmath>

using namespace Qt::StringLiterals;
using veiltest::settle;

// The veil on a scaled screen: run once as it is and once each under QT_SCALE_FACTOR=2 and 1.5
// (see tests/CMakeLists.txt). Pointer positions arrive as Qt's fractional logical positions of
// device pixels; the shape, its outline and the readouts must land on exactly those pixels,
// whatever the drag's start phase.

namespace {

const QColor OutlineColor(127, 0, 127);

WinTransp &veil() { return veiltest::veil(); }
qreal ratio() { return veil().devicePixelRatio(); }

// What Qt hands the veil for a pointer on device pixel d.
QPointF logical(QPoint d) { return QPointF(d) / ratio(); }

void drawShape(QPoint from, QPoint to)
{
    veiltest::sendMouse(veil(), QEvent::MouseButtonPress, logical(from), Qt::LeftButton);
    veiltest::sendMouse(veil(), QEvent::MouseMove, logical((from + to) / 2), Qt::LeftButton);
    veiltest::sendMouse(veil(), QEvent::MouseMove, logical(to), Qt::LeftButton);
    veiltest::sendMouse(veil(), QEvent::MouseButtonRelease, logical(to), Qt::NoButton);
    settle();
}

// The veil rendered at the screen's own resolution (the offscreen platform grabs windows at
// their logical size).
QImage shown()
{
    settle();
    return veil().grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool isOutline(const QImage &image, QPoint p) { return (image.pixel(p) & 0xFFFFFF) == (OutlineColor.rgb() & 0xFFFFFF); }

// Empty when every pixel of box's edges is the outline's and none just outside or just inside.
QString outlineMismatch(const QImage &image, const QRect &box)
{
    QStringList problems;
    const auto expect = [&](QPoint p, bool outline) {
        if (image.rect().contains(p) && isOutline(image, p) != outline && problems.size() < 6)
            problems.append(u"(%1, %2) %3"_s.arg(p.x()).arg(p.y()).arg(outline ? u"not outline"_s : u"outline"_s));
    };
    for (int x = box.left() - 1; x <= box.right() + 1; ++x) {
        for (int y : {box.top() - 1, box.top(), box.top() + 1, box.bottom() - 1, box.bottom(), box.bottom() + 1}) {
            const bool edge = y == box.top() || y == box.bottom();
            const bool inside = x >= box.left() && x <= box.right();
            // Along the top and bottom rows; the corners' neighbours belong to the side edges.
            if (x == box.left() || x == box.right())
                expect(QPoint(x, y), y >= box.top() && y <= box.bottom());
            else
                expect(QPoint(x, y), edge && inside);
        }
    }
    for (int y = box.top() + 1; y < box.bottom(); ++y) {
        for (int x : {box.left() - 1, box.left(), box.left() + 1, box.right() - 1, box.right(), box.right() + 1})
            expect(QPoint(x, y), x == box.left() || x == box.right());
    }
    return problems.join(u"; "_s);
}

#define VERIFY_OUTLINE(image, box)                                                                                     \
    do {                                                                                                               \
        const QString problem = outlineMismatch(image, box);                                                           \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                                              \
    } while (false)

void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&veil(), &event);
    settle();
}

} // namespace

class TestVeilScaled : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void dragGivesTheDeviceBox_data();
    void dragGivesTheDeviceBox();
    void arrowsMoveByADevicePixel();
    void readoutsInTheChosenUnit();
    void labelStaysOnTheVeil();
    void pictureLiesPixelForPixel();
};

void TestVeilScaled::init()
{
    veiltest::startWithWindowedVeil();
    QVERIFY(QTest::qWaitForWindowExposed(&veil()));
    const qreal expected = qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qgetenv("QT_SCALE_FACTOR").toDouble() : 1.0;
    QCOMPARE(ratio(), expected);
    QCOMPARE(veil().deviceRect().size(), QSize(400, 300) * expected);
    // Opaque, and without the label: its pixels are looked at on their own.
    veil().TranspWin(100);
    veil().setLabelShown(false);
}

void TestVeilScaled::cleanup()
{
    if (veiltest::hasVeil() && veil().mouseDown())
        veiltest::sendMouse(veil(), QEvent::MouseButtonRelease, logical(QPoint(1, 1)), Qt::NoButton);
    veiltest::resetWindows();
}

void TestVeilScaled::dragGivesTheDeviceBox_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // Eight start phases: at 1.5 and 2 every fraction a logical position can carry.
    for (int phase = 0; phase < 8; ++phase) {
        const QPoint from(100 + phase, 60 + 3 * phase);
        // clang-format off
        QTest::addRow("down-right, phase %d", phase) << from << from + QPoint(119, 31);
        // clang-format on
    }
    // clang-format off
    QTest::newRow("up-left") << QPoint(227, 99) << QPoint(108, 68);
    QTest::newRow("from the corner pixel") << QPoint(0, 0) << QPoint(119, 31);
    // clang-format on
}

void TestVeilScaled::dragGivesTheDeviceBox()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    drawShape(from, to);

    const QRect box(QPoint(qMin(from.x(), to.x()), qMin(from.y(), to.y())),
                    QPoint(qMax(from.x(), to.x()), qMax(from.y(), to.y())));
    const ShapeState &s = veil().shape();
    QCOMPARE(QRect(s.RectL, s.RectT, s.RectW, s.RectH), box);
    QCOMPARE(QPoint(veil().memX(), veil().memY()), from);
    QCOMPARE(veiltest::panel().sizeReadout(), u"120, 32"_s);
    QCOMPARE(veiltest::panel().StTextCoordMouse()->text(), u"%1, %2"_s.arg(to.x()).arg(to.y()));

    const QImage image = shown();
    QCOMPARE(image.size(), veil().deviceRect().size());
    VERIFY_OUTLINE(image, box);
}

void TestVeilScaled::arrowsMoveByADevicePixel()
{
    const QRect box(101, 61, 120, 32);
    drawShape(box.topLeft(), box.bottomRight());
    VERIFY_OUTLINE(shown(), box);

    pressKey(Qt::Key_Right);
    VERIFY_OUTLINE(shown(), box.translated(1, 0));
    pressKey(Qt::Key_Down, Qt::ShiftModifier);
    VERIFY_OUTLINE(shown(), box.translated(1, 10));
    // Alt: the far edge moves, the anchor stays.
    pressKey(Qt::Key_Left, Qt::AltModifier);
    VERIFY_OUTLINE(shown(), QRect(102, 71, 119, 32));
    QCOMPARE(veiltest::panel().sizeReadout(), u"119, 32"_s);
}

void TestVeilScaled::readoutsInTheChosenUnit()
{
    drawShape(QPoint(100, 60), QPoint(219, 91));
    WinMain &panel = veiltest::panel();
    QCOMPARE(panel.sizeReadout(), u"120, 32"_s);
    QCOMPARE(panel.StTextDiagRect()->text(), u"124"_s);
    const QString angle = panel.StTextAngRect()->text();
    QVERIFY(panel.StTextTaillRect()->toolTip().contains(u"pixels"_s));

    veiltest::app().displayMenu()->unitsItem(Veil::Units::Points)->trigger();
    settle();
    // Lengths divide by the ratio, to a tenth; the angle is the same in both units.
    const qreal r = ratio();
    // French decimals; on an unscaled screen points are pixels, whole.
    const auto points = [r](qreal device) {
        const qreal v = qFuzzyCompare(r, 1.0) ? std::round(device) : std::round(device * 10 / r) / 10;
        return QString::number(v, 'f', v == std::floor(v) ? 0 : 1).replace(u'.', u',');
    };
    const QString w = points(120), h = points(32);
    const QString separator = (w + h).contains(u',') ? u"; "_s : u", "_s;
    QCOMPARE(panel.sizeReadout(), w + separator + h);
    if (qFuzzyCompare(r, 2.0))
        QCOMPARE(panel.sizeReadout(), u"60, 16"_s);
    // From the exact diagonal, not from the rounded pixels.
    QCOMPARE(panel.StTextDiagRect()->text(), points(std::hypot(120.0, 32.0)));
    QCOMPARE(panel.StTextAngRect()->text(), angle);
    QVERIFY(panel.StTextTaillRect()->toolTip().contains(u"points"_s));
    QVERIFY(panel.StTextDiagRect()->toolTip().contains(u"points"_s));
    QVERIFY(panel.StTextCoordMouse()->toolTip().contains(u"points"_s));

    veiltest::sendMouse(veil(), QEvent::MouseMove, logical(QPoint(301, 77)), Qt::NoButton);
    settle();
    const QString x = points(301), y = points(77);
    QCOMPARE(panel.StTextCoordMouse()->text(), x + ((x + y).contains(u',') ? u"; "_s : u", "_s) + y);

    // Back to pixels: the pointer shows its device position.
    veiltest::app().displayMenu()->unitsItem(Veil::Units::Pixels)->trigger();
    veiltest::sendMouse(veil(), QEvent::MouseMove, logical(QPoint(301, 77)), Qt::NoButton);
    settle();
    QCOMPARE(panel.StTextCoordMouse()->text(), u"301, 77"_s);
    QCOMPARE(panel.sizeReadout(), u"120, 32"_s);
}

void TestVeilScaled::labelStaysOnTheVeil()
{
    veil().setLabelShown(true);
    const QRect box(100, 60, 120, 32);
    drawShape(box.topLeft(), box.bottomRight());
    const QRect label = veil().labelBox();
    QVERIFY(!label.isEmpty());
    QVERIFY(veil().deviceRect().contains(label));
    QVERIFY(!label.intersects(box));
    // As tall as a line of the widget's font on this screen: the text stays legible.
    QVERIFY(label.height() >= veil().fontMetrics().height() * ratio());
    const QImage image = shown();
    // The outline is untouched by the label.
    VERIFY_OUTLINE(image, box);
}

void TestVeilScaled::pictureLiesPixelForPixel()
{
    // One-pixel stripes and a diagonal: any scaling or half-pixel shift blurs or moves them.
    QImage picture(160, 90, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, x == y ? qRgb(0, 0, 255) : (x % 2 ? qRgb(250, 250, 250) : qRgb(20, 120, 40)));
    QTemporaryDir dir;
    const QString file = dir.filePath(u"mockup.png"_s);
    QVERIFY(picture.save(file));
    veil().AjouImgDeFond(FileElement(file), false);
    QVERIFY(veiltest::waitForPicture());
    QVERIFY(!veil().backdrop().isNull());

    QImage image = shown();
    image.setDevicePixelRatio(1);
    QCOMPARE(image.copy(picture.rect()), picture);
    // Beyond the picture, the sheet's colour.
    QCOMPARE(QColor(image.pixel(picture.width(), 10)), veil().palette().color(QPalette::Window));
}

VEIL_TEST_MAIN(TestVeilScaled)
#include "tst_veilscaled.moc"
