// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sandbox.h"
#include "TestMain.h"
#include "VeilInput.h"

#include "gui/app/DisplayMenu.h"
#include "gui/app/MenuBar1.h"
#include "gui/app/Translations.h"
#include "gui/display/DisplaySettings.h"
#include "gui/panel/PanelLabel.h"
#include "gui/panel/WinMain.h"
#include "core/text/Localisation.h"
#include "core/veil/SpacingMarks.h"
#include "gui/platform/BeneathRequest.h"
#include "gui/veil/WinTransp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using veiltest::hover;
using veiltest::settle;

// The spacing mode over a known picture of what lies beneath: how it is entered and left, the
// spans drawn through the pointer to the last pixel, their label, the tolerance under the wheel,
// the shape a click or a double-click leaves, and the line said where the screen cannot be read.

namespace {

WinTransp &veil() { return veiltest::veil(); }
WinMain &panel() { return veiltest::panel(); }
QAction *spacingItem() { return veiltest::app().displayMenu()->spacingItem(); }

const QRgb White = qRgb(255, 255, 255);
const QColor Outline(127, 0, 127);

// What lies beneath the 400 x 300 veil: a 120 x 32 button, two blocks 16 pixels apart, an L
// whose arms are 100 x 20 and 20 x 100, and a pale patch only 12 levels off the white.
const QRect Button(100, 80, 120, 32);
const QRect BlockA(40, 200, 32, 32), BlockB(88, 200, 32, 32);
const QRect BarAcross(250, 150, 100, 20), BarDown(250, 150, 20, 100);
const QRect Pale(300, 20, 40, 30);

QImage beneath()
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(White);
    QPainter p(&image);
    p.fillRect(Button, QColor(48, 112, 208));
    p.fillRect(BlockA, QColor(90, 90, 90));
    p.fillRect(BlockB, QColor(90, 90, 90));
    p.fillRect(BarAcross, QColor(20, 140, 60));
    p.fillRect(BarDown, QColor(20, 140, 60));
    p.fillRect(Pale, QColor(243, 243, 243));
    return image;
}

// What the window shows once the pending repaint has run.
QImage shown()
{
    settle();
    return veil().screen()->grabWindow(veil().winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

QString sizeReadout() { return panel().StTextTaillRect()->text(); }

QString labelText()
{
    for (const DrawOp &op : veil().spacingDrawing())
        if (op.kind == DrawOp::Kind::Label)
            return op.text;
    return {};
}

QRect labelBox()
{
    for (const DrawOp &op : veil().spacingDrawing())
        if (op.kind == DrawOp::Kind::Label)
            return op.box;
    return {};
}

// The image with the spacing label's box painted over in the sheet's colour: what else shows.
QImage withoutLabel(QImage image)
{
    QPainter(&image).fillRect(labelBox(), veil().palette().color(QPalette::Window));
    return image;
}

bool drawsALine()
{
    for (const DrawOp &op : veil().spacingDrawing())
        if (op.kind == DrawOp::Kind::Line)
            return true;
    return false;
}

QString displayFile() { return DisplaySettings::fileIn(veiltest::fake().prefsFolder); }

void sendWheel(int delta, Qt::KeyboardModifiers modifiers = {})
{
    const QPointF at(130, 90);
    QWheelEvent event(at, veil().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&veil(), &event);
}

void click(QPoint p, Qt::KeyboardModifiers modifiers = {})
{
    veiltest::sendMouse(veil(), QEvent::MouseButtonPress, p, Qt::LeftButton, modifiers);
    veiltest::sendMouse(veil(), QEvent::MouseButtonRelease, p, Qt::NoButton, modifiers);
}

// As the window system sends a double-click: press, release, the double-click, release.
void doubleClick(QPoint p)
{
    click(p);
    veiltest::sendMouse(veil(), QEvent::MouseButtonDblClick, p);
    veiltest::sendMouse(veil(), QEvent::MouseButtonRelease, p);
}

void hoverWith(QPoint p, Qt::KeyboardModifiers modifiers)
{
    veiltest::sendMouse(veil(), QEvent::MouseMove, p, Qt::NoButton, modifiers);
}

enum class Way { Menu, Shortcut, KeyE, Escape, KeyR, Hide };

void act(Way way)
{
    switch (way) {
    case Way::Menu:
        spacingItem()->trigger();
        break;
    case Way::Shortcut:
        QTest::keyClick(&veil(), Qt::Key_E, Qt::ControlModifier);
        break;
    case Way::KeyE:
        QTest::keyClick(&veil(), Qt::Key_E);
        break;
    case Way::Escape:
        QTest::keyClick(&veil(), Qt::Key_Escape);
        break;
    case Way::KeyR:
        QTest::keyClick(&veil(), Qt::Key_R);
        break;
    case Way::Hide:
        veil().hide();
        break;
    }
    settle();
}

// The pixels of the spans through p: each line, ends included, and a tick of 7 pixels across
// either end.
QSet<QPoint> spanPixels(QPoint p, QRect horizontal, QRect vertical)
{
    QSet<QPoint> pixels;
    if (!horizontal.isNull()) {
        for (int x = horizontal.left(); x <= horizontal.right(); ++x)
            pixels.insert(QPoint(x, p.y()));
        for (int d = -3; d <= 3; ++d) {
            pixels.insert(QPoint(horizontal.left(), p.y() + d));
            pixels.insert(QPoint(horizontal.right(), p.y() + d));
        }
    }
    if (!vertical.isNull()) {
        for (int y = vertical.top(); y <= vertical.bottom(); ++y)
            pixels.insert(QPoint(p.x(), y));
        for (int d = -3; d <= 3; ++d) {
            pixels.insert(QPoint(p.x() + d, vertical.top()));
            pixels.insert(QPoint(p.x() + d, vertical.bottom()));
        }
    }
    return pixels;
}

// Empty when the image shows exactly those pixels in the outline's colour on the sheet.
QString mismatch(const QImage &image, const QSet<QPoint> &lit)
{
    const QRgb sheet = veil().palette().color(QPalette::Window).rgb() & 0xFFFFFF;
    QStringList problems;
    for (int y = 0; y < image.height() && problems.size() < 6; ++y) {
        for (int x = 0; x < image.width() && problems.size() < 6; ++x) {
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            const QRgb want = lit.contains(QPoint(x, y)) ? Outline.rgb() & 0xFFFFFF : sheet;
            if (c != want)
                problems.append(u"(%1, %2) is #%3, expected #%4"_s.arg(x)
                                    .arg(y)
                                    .arg(c, 6, 16, QChar(u'0'))
                                    .arg(want, 6, 16, QChar(u'0')));
        }
    }
    return problems.join(u"; "_s);
}

#define VERIFY_LIT(image, lit)                                                                                         \
    do {                                                                                                               \
        const QString problem = mismatch(image, lit);                                                                  \
        QVERIFY2(problem.isEmpty(), qPrintable(problem));                                                              \
    } while (false)

} // namespace

Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Language::Choice)

class TestVeilSpacing : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void enterAndLeave_data();
    void enterAndLeave();
    void notEnteredWhileHidden();
    void spansDrawn_data();
    void spansDrawn();
    void keysHeldAfterTheMove();
    void label_data();
    void label();
    void wheelChangesTolerance();
    void toleranceReadBack();
    void recapture();
    void captureComesLater_data();
    void captureComesLater();
    void leaveWhileCapturing();
    void unreadableScreen_data();
    void unreadableScreen();
    void waitEndedOrReplaced_data();
    void waitEndedOrReplaced();
    void clickMakesTheShape_data();
    void clickMakesTheShape();
    void doubleClickTakesTheRegion();
    void laterPressIsADrag();
};

void TestVeilSpacing::init()
{
    QFile::remove(DisplaySettings::fileIn(QDir::homePath() + u"/.config"_s));
    veiltest::startWithWindowedVeil();
    QVERIFY(QTest::qWaitForWindowExposed(&veil()));
    QCOMPARE(veil().size(), QSize(400, 300));
    veiltest::fake().beneath = beneath();
    // The spans' own pixels on an opaque sheet, without the label unless a test asks for it.
    veil().TranspWin(100);
    veil().setLabelShown(false);
    veil().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&veil()));
}

void TestVeilSpacing::cleanup() { veiltest::resetWindows(); }

void TestVeilSpacing::enterAndLeave_data()
{
    QTest::addColumn<Way>("enter");
    QTest::addColumn<Way>("leave");
    const QList<QPair<const char *, Way>> enters{{"menu", Way::Menu}, {"Ctrl+E", Way::Shortcut}, {"E", Way::KeyE}};
    const QList<QPair<const char *, Way>> leaves{{"menu", Way::Menu},
                                                 {"Ctrl+E", Way::Shortcut},
                                                 {"E", Way::KeyE},
                                                 {"Escape", Way::Escape}};
    for (const auto &[in, enter] : enters)
        for (const auto &[out, leave] : leaves)
            // clang-format off
            QTest::addRow("in by %s, out by %s", in, out) << enter << leave;
    // clang-format on
}

void TestVeilSpacing::enterAndLeave()
{
    QFETCH(Way, enter);
    QFETCH(Way, leave);
    veiltest::drawShape(QPoint(10, 10), QPoint(30, 20));
    const ShapeState before = veil().shape();
    QVERIFY(spacingItem()->isEnabled());
    QVERIFY(!spacingItem()->isChecked());

    act(enter);
    QVERIFY(veil().spacingMode());
    QVERIFY(spacingItem()->isChecked());
    QCOMPARE(veiltest::fake().captures, 1);
    QCOMPARE(veil().capturedBeneath().size(), QSize(400, 300));
    hover(QPoint(130, 90));
    settle();
    QVERIFY(!veil().spacingDrawing().isEmpty());

    act(leave);
    QVERIFY(!veil().spacingMode());
    QVERIFY(!spacingItem()->isChecked());
    QVERIFY(veil().spacingDrawing().isEmpty());
    QVERIFY(veil().capturedBeneath().isNull());
    // Leaving, even by Escape, leaves the shape alone; a move draws no spans any more.
    QVERIFY(veil().shapeExists());
    QCOMPARE(veil().shape().RectW, before.RectW);
    QCOMPARE(veil().shape().RectH, before.RectH);
    hover(QPoint(131, 90));
    settle();
    QVERIFY(veil().spacingDrawing().isEmpty());
    QCOMPARE(veiltest::fake().captures, 1);
}

void TestVeilSpacing::notEnteredWhileHidden()
{
    veil().hide();
    spacingItem()->trigger();
    QVERIFY(!veil().spacingMode());
    QVERIFY(!spacingItem()->isChecked());
    QCOMPARE(veiltest::fake().captures, 0);

    // Hiding the veil ends the mode.
    veil().show();
    QVERIFY(QTest::qWaitForWindowExposed(&veil()));
    spacingItem()->trigger();
    QVERIFY(veil().spacingMode());
    veil().hide();
    QVERIFY(!veil().spacingMode());
    QVERIFY(!spacingItem()->isChecked());
}

void TestVeilSpacing::spansDrawn_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("keys");         // Qt::KeyboardModifiers
    QTest::addColumn<QRect>("horizontal"); // null: not drawn
    QTest::addColumn<QRect>("vertical");
    const QPoint inButton(130, 90);
    // clang-format off
    QTest::newRow("button") << inButton << 0 << QRect(100, 90, 120, 1) << QRect(130, 80, 1, 32);
    QTest::newRow("button, Shift") << inButton << int(Qt::ShiftModifier) << QRect(100, 90, 120, 1) << QRect();
    QTest::newRow("button, Ctrl") << inButton << int(Qt::ControlModifier) << QRect() << QRect(130, 80, 1, 32);
    QTest::newRow("button, both: Shift wins") << inButton << int(Qt::ShiftModifier | Qt::ControlModifier)
                                             << QRect(100, 90, 120, 1) << QRect();
    QTest::newRow("gap between blocks") << QPoint(80, 215) << 0 << QRect(72, 215, 16, 1) << QRect(80, 0, 1, 300);
    QTest::newRow("top-left corner pixel of the button")
        << QPoint(100, 80) << 0 << QRect(100, 80, 120, 1) << QRect(100, 80, 1, 32);
    QTest::newRow("veil's corner") << QPoint(0, 0) << 0 << QRect(0, 0, 400, 1) << QRect(0, 0, 1, 300);
    // clang-format on
    // Down to the L's bar.
    // clang-format off
    QTest::newRow("pale patch within the tolerance") << QPoint(320, 35) << 0 << QRect(0, 35, 400, 1)
                                                     << QRect(320, 0, 1, 150);
    // clang-format on
}

void TestVeilSpacing::spansDrawn()
{
    QFETCH(QPoint, at);
    QFETCH(int, keys);
    QFETCH(QRect, horizontal);
    QFETCH(QRect, vertical);
    act(Way::Menu);
    // Somewhere else first: nothing of those spans may stay on screen.
    hoverWith(QPoint(330, 160), {});
    settle();
    QVERIFY(!veil().spacingDrawing().isEmpty());
    hoverWith(at, Qt::KeyboardModifiers(keys));
    VERIFY_LIT(shown(), spanPixels(at, horizontal, vertical));
    // Leaving the veil takes them away.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&veil(), &leave);
    VERIFY_LIT(shown(), {});
}

void TestVeilSpacing::keysHeldAfterTheMove()
{
    act(Way::Menu);
    const QPoint at(130, 90);
    hover(at);
    QTest::keyPress(&veil(), Qt::Key_Shift, Qt::NoModifier);
    VERIFY_LIT(shown(), spanPixels(at, QRect(100, 90, 120, 1), QRect()));
    QTest::keyRelease(&veil(), Qt::Key_Shift, Qt::ShiftModifier);
    QTest::keyPress(&veil(), Qt::Key_Control, Qt::NoModifier);
    VERIFY_LIT(shown(), spanPixels(at, QRect(), QRect(130, 80, 1, 32)));
    QTest::keyRelease(&veil(), Qt::Key_Control, Qt::ControlModifier);
    VERIFY_LIT(shown(), spanPixels(at, QRect(100, 90, 120, 1), QRect(130, 80, 1, 32)));
}

void TestVeilSpacing::label_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("keys");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("button") << QPoint(130, 90) << 0 << u"120 \u00D7 32 \u00B7 \u00B130"_s;
    QTest::newRow("button, Shift") << QPoint(130, 90) << int(Qt::ShiftModifier) << u"120 \u00B7 \u00B130"_s;
    QTest::newRow("button, Ctrl") << QPoint(130, 90) << int(Qt::ControlModifier) << u"32 \u00B7 \u00B130"_s;
    QTest::newRow("gap") << QPoint(80, 215) << 0 << u"16 \u00D7 300 \u00B7 \u00B130"_s;
    QTest::newRow("bottom-right corner: label elsewhere") << QPoint(395, 295) << 0
                                                          << u"400 \u00D7 300 \u00B7 \u00B130"_s;
    // clang-format on
}

void TestVeilSpacing::label()
{
    QFETCH(QPoint, at);
    QFETCH(int, keys);
    QFETCH(QString, text);
    veil().setLabelShown(true);
    act(Way::Menu);
    hoverWith(at, Qt::KeyboardModifiers(keys));
    settle();
    QCOMPARE(labelText(), text);
    // On the veil, clear of the pointer's row and column, where the lines run.
    const QRect box = labelBox();
    QVERIFY(veil().deviceRect().contains(box));
    QVERIFY(box.top() > at.y() || box.bottom() < at.y());
    QVERIFY(box.left() > at.x() || box.right() < at.x());
    // Drawn opaque: the label's pixels are not the sheet's.
    const QImage image = shown();
    QVERIFY(image.pixel(box.topLeft()) != veil().palette().color(QPalette::Window).rgb());
}

void TestVeilSpacing::wheelChangesTolerance()
{
    veil().setLabelShown(true);
    act(Way::Menu);
    hover(QPoint(320, 35));
    settle();
    // 12 levels off the white: within the tolerance, the pale patch is no edge.
    QCOMPARE(labelText(), u"400 \u00D7 150 \u00B7 \u00B130"_s);

    sendWheel(-120 * 4); // four notches down
    settle();
    QCOMPARE(veil().spacingTolerance(), 10);
    QCOMPARE(labelText(), u"40 \u00D7 30 \u00B7 \u00B110"_s);

    // Half notches add up; Alt turns a single step.
    sendWheel(60);
    QCOMPARE(veil().spacingTolerance(), 10);
    sendWheel(60);
    QCOMPARE(veil().spacingTolerance(), 15);
    sendWheel(120, Qt::AltModifier);
    QCOMPARE(veil().spacingTolerance(), 16);
    // Held to 0..255.
    sendWheel(-120 * 10);
    QCOMPARE(veil().spacingTolerance(), 0);
    sendWheel(120 * 60);
    QCOMPARE(veil().spacingTolerance(), 255);
    sendWheel(-120 * 45);
    QCOMPARE(veil().spacingTolerance(), 30);
    sendWheel(-120 * 2);
    QCOMPARE(veil().spacingTolerance(), 20);

    // Kept in the display choices once the wheel stops.
    QTRY_COMPARE(QSettings(displayFile(), QSettings::IniFormat).value(u"spacing/tolerance"_s).toInt(), 20);

    // Outside the mode the wheel is no business of the tolerance.
    act(Way::Escape);
    sendWheel(120);
    QCOMPARE(veil().spacingTolerance(), 20);
}

void TestVeilSpacing::toleranceReadBack()
{
    act(Way::Menu);
    sendWheel(120 * 3);
    QCOMPARE(veil().spacingTolerance(), 45);
    veiltest::resetWindows();
    veiltest::startWithWindowedVeil();
    QCOMPARE(veil().spacingTolerance(), 45);

    // Out of range or not a number in the file: the default.
    for (const QString &value : {u"256"_s, u"-1"_s, u"many"_s}) {
        veiltest::resetWindows();
        {
            QSettings edited(displayFile(), QSettings::IniFormat);
            edited.setValue(u"spacing/tolerance"_s, value);
        }
        veiltest::startWithWindowedVeil();
        QCOMPARE(veil().spacingTolerance(), Veil::DefaultSpacingTolerance);
    }
}

void TestVeilSpacing::recapture()
{
    act(Way::Menu);
    const QPoint at(130, 90);
    hover(at);
    settle();
    // The button has gone from the screen: R sees it.
    QImage plain(400, 300, QImage::Format_RGB32);
    plain.fill(White);
    veiltest::fake().beneath = plain;
    QTest::keyClick(&veil(), Qt::Key_R);
    QCOMPARE(veiltest::fake().captures, 2);
    VERIFY_LIT(shown(), spanPixels(at, QRect(0, 90, 400, 1), QRect(130, 0, 1, 300)));
    QVERIFY(veil().spacingMode());
    // Outside the mode R captures nothing.
    act(Way::Escape);
    QTest::keyClick(&veil(), Qt::Key_R);
    QCOMPARE(veiltest::fake().captures, 2);
}

void TestVeilSpacing::captureComesLater_data()
{
    QTest::addColumn<bool>("read"); // the screen could be read
    // clang-format off
    QTest::addRow("read") << true;
    QTest::addRow("not read") << false;
    // clang-format on
}

void TestVeilSpacing::captureComesLater()
{
    QFETCH(bool, read);
    veiltest::fake().holdCaptures = true;
    act(Way::Menu);
    QCOMPARE(veiltest::fake().heldCaptures.size(), 1);
    const QPoint at(130, 90);
    hover(at);
    // Nothing to measure on yet: no spans, and a click neither makes a shape nor ends the mode.
    VERIFY_LIT(shown(), {});
    click(at);
    settle();
    QVERIFY(veil().spacingMode());
    QVERIFY(!veil().shapeExists());
    sendWheel(-120);
    QCOMPARE(veil().spacingTolerance(), 25);

    platform::BeneathRequest *request = veiltest::fake().heldCaptures.first();
    if (read)
        emit request->ready(beneath());
    else
        emit request->failed();
    // The spans show where the pointer rests, without another move; else the line that says why
    // there are none.
    if (read) {
        VERIFY_LIT(shown(), spanPixels(at, QRect(100, 90, 120, 1), QRect(130, 80, 1, 32)));
    } else {
        QCOMPARE(labelText(), Localisation::Txt_EspacImpo());
        VERIFY_LIT(withoutLabel(shown()), {});
    }
    click(at);
    settle();
    QVERIFY(!veil().spacingMode());
    QCOMPARE(veil().shapeExists(), read);
    if (read)
        QCOMPARE(sizeReadout(), u"120, 32"_s);
    QCOMPARE(veiltest::fake().captures, 1);
}

void TestVeilSpacing::leaveWhileCapturing()
{
    veiltest::fake().holdCaptures = true;
    act(Way::Menu);
    const QPoint at(130, 90);
    hover(at);
    // The veil off the screen for the capture: the pointer seems to leave it and come back.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&veil(), &leave);
    emit veiltest::fake().heldCaptures.first()->ready(beneath());
    VERIFY_LIT(shown(), spanPixels(at, QRect(100, 90, 120, 1), QRect(130, 80, 1, 32)));
    // Once it has come, a leave takes the spans away again.
    QApplication::sendEvent(&veil(), &leave);
    VERIFY_LIT(shown(), {});
}

void TestVeilSpacing::unreadableScreen_data()
{
    QTest::addColumn<bool>("labelShown");
    QTest::addColumn<Language::Choice>("language");
    QTest::addColumn<QString>("line");
    const QString french = u"Impossible de lire l'\u00E9cran sous le voile"_s;
    // clang-format off
    QTest::newRow("label shown") << true << Language::Choice::French << french;
    QTest::newRow("label hidden: said all the same") << false << Language::Choice::French << french;
    QTest::newRow("in English") << true << Language::Choice::English << u"Cannot read the screen beneath the veil"_s;
    // clang-format on
}

void TestVeilSpacing::unreadableScreen()
{
    QFETCH(bool, labelShown);
    QFETCH(Language::Choice, language);
    QFETCH(QString, line);
    QVERIFY(Translations::install(language));
    const auto french = qScopeGuard([] { Translations::install(Language::Choice::French); });
    veiltest::fake().beneath = QImage(); // every capture fails
    veil().setLabelShown(labelShown);
    act(Way::Menu);
    QVERIFY(veil().spacingMode());
    // Said where the pointer is, beside it, and nothing measured.
    VERIFY_LIT(shown(), {});
    const QPoint at(130, 90);
    hover(at);
    settle();
    QCOMPARE(labelText(), line);
    QVERIFY(!drawsALine());
    const QRect box = labelBox();
    QVERIFY(veil().deviceRect().contains(box));
    QVERIFY(!box.adjusted(-Veil::SpacingPointerClearance, -Veil::SpacingPointerClearance, Veil::SpacingPointerClearance,
                          Veil::SpacingPointerClearance)
                 .contains(at));
    const QImage image = shown();
    QVERIFY(image.pixel(box.topLeft()) != veil().palette().color(QPalette::Window).rgb());
    VERIFY_LIT(withoutLabel(image), {});
    // It follows the pointer, leaves with it and comes back with it.
    hover(QPoint(300, 250));
    settle();
    QCOMPARE(labelText(), line);
    QVERIFY(labelBox() != box);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&veil(), &leave);
    VERIFY_LIT(shown(), {});
    hover(at);
    settle();
    QCOMPARE(labelText(), line);

    // R tries again; once the screen can be read, the spans replace the line.
    QTest::keyClick(&veil(), Qt::Key_R);
    hover(at);
    settle();
    QCOMPARE(labelText(), line);
    veiltest::fake().beneath = beneath();
    QTest::keyClick(&veil(), Qt::Key_R);
    hover(at);
    settle();
    QCOMPARE(veiltest::fake().captures, 3);
    QVERIFY(drawsALine());
    QVERIFY(labelText() != line);
}

void TestVeilSpacing::waitEndedOrReplaced_data()
{
    QTest::addColumn<Way>("way");
    // clang-format off
    QTest::newRow("menu") << Way::Menu;
    QTest::newRow("Ctrl+E") << Way::Shortcut;
    QTest::newRow("E") << Way::KeyE;
    QTest::newRow("Escape") << Way::Escape;
    QTest::newRow("veil hidden") << Way::Hide;
    QTest::newRow("R: read again") << Way::KeyR;
    // clang-format on
}

void TestVeilSpacing::waitEndedOrReplaced()
{
    QFETCH(Way, way);
    veiltest::fake().holdCaptures = true;
    act(Way::Menu);
    const QPoint at(130, 90);
    hover(at);
    const QPointer<platform::BeneathRequest> first = veiltest::fake().heldCaptures.first();
    act(way);
    // Cancelled, which puts the veil back at once; its answer can no longer come.
    QVERIFY(first.isNull());
    const bool again = way == Way::KeyR;
    QCOMPARE(veil().spacingMode(), again);
    QCOMPARE(veiltest::fake().captures, again ? 2 : 1);
    if (!again) {
        QVERIFY(veil().capturedBeneath().isNull());
        return;
    }
    // The new reading is the one measured on.
    QImage plain(400, 300, QImage::Format_RGB32);
    plain.fill(White);
    emit veiltest::fake().heldCaptures.last()->ready(plain);
    VERIFY_LIT(shown(), spanPixels(at, QRect(0, 90, 400, 1), QRect(130, 0, 1, 300)));
}

void TestVeilSpacing::clickMakesTheShape_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("keys");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QString>("size");
    // clang-format off
    QTest::newRow("button") << QPoint(130, 90) << 0 << Button << u"120, 32"_s;
    QTest::newRow("button's corner pixel") << QPoint(219, 111) << 0 << Button << u"120, 32"_s;
    QTest::newRow("button, Shift") << QPoint(130, 90) << int(Qt::ShiftModifier) << QRect(100, 90, 120, 1)
                                   << u"120, 1"_s;
    QTest::newRow("button, Ctrl") << QPoint(130, 90) << int(Qt::ControlModifier) << QRect(130, 80, 1, 32)
                                  << u"1, 32"_s;
    QTest::newRow("gap") << QPoint(80, 215) << 0 << QRect(72, 0, 16, 300) << u"16, 300"_s;
    QTest::newRow("L: the arms' crossing") << QPoint(300, 160) << 0 << QRect(250, 150, 100, 20) << u"100, 20"_s;
    // clang-format on
}

void TestVeilSpacing::clickMakesTheShape()
{
    QFETCH(QPoint, at);
    QFETCH(int, keys);
    QFETCH(QRect, box);
    QFETCH(QString, size);
    veil().setLabelShown(true);
    act(Way::Menu);
    hoverWith(at, Qt::KeyboardModifiers(keys));
    click(at, Qt::KeyboardModifiers(keys));
    settle();

    QVERIFY(!veil().spacingMode());
    QVERIFY(!spacingItem()->isChecked());
    QVERIFY(veil().spacingDrawing().isEmpty());
    QVERIFY(veil().shapeExists());
    QVERIFY(!veil().mouseDown());
    const ShapeState &s = veil().shape();
    QCOMPARE(QRect(s.RectL, s.RectT, s.RectW, s.RectH), box);
    QCOMPARE(sizeReadout(), size);
    // As a drag from the top-left pixel leaves it: the anchor there, its label beside it.
    QCOMPARE(QPoint(veil().memX(), veil().memY()), box.topLeft());
    QVERIFY(!veil().labelBox().isEmpty());

    // Ctrl+C and Edit > Copy take it; an arrow moves it.
    QAction *copy = veiltest::menuBar().copyItem();
    QVERIFY(copy->isEnabled());
    copy->trigger();
    QCOMPARE(veiltest::fake().clipboardHistory, QStringList{size});
    QTest::keyClick(&veil(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(veiltest::fake().clipboardHistory, (QStringList{size, size}));
    QTest::keyClick(&veil(), Qt::Key_Right);
    QCOMPARE(veil().shape().RectL, box.left() + 1);
    QCOMPARE(sizeReadout(), size);
}

void TestVeilSpacing::doubleClickTakesTheRegion()
{
    act(Way::Menu);
    const QPoint at(300, 160);
    hover(at);
    doubleClick(at);
    settle();
    const ShapeState &s = veil().shape();
    // The whole L, not the box of its spans.
    QCOMPARE(QRect(s.RectL, s.RectT, s.RectW, s.RectH), BarAcross | BarDown);
    QCOMPARE(sizeReadout(), u"100, 100"_s);
    QVERIFY(!veil().spacingMode());
    QVERIFY(!veil().mouseDown());
    QVERIFY(veil().capturedBeneath().isNull());

    // In the button: its own box, whatever the region's shape.
    act(Way::Menu);
    doubleClick(QPoint(130, 90));
    settle();
    QCOMPARE(QRect(s.RectL, s.RectT, s.RectW, s.RectH), Button);
}

void TestVeilSpacing::laterPressIsADrag()
{
    act(Way::Menu);
    click(QPoint(130, 90));
    settle();
    QCOMPARE(sizeReadout(), u"120, 32"_s);
    // Once the double-click time has passed, the capture goes and the next press draws as ever.
    QTRY_VERIFY_WITH_TIMEOUT(veil().capturedBeneath().isNull(), QApplication::doubleClickInterval() + 2000);
    veiltest::drawShape(QPoint(10, 10), QPoint(30, 20));
    QCOMPARE(sizeReadout(), u"21, 11"_s);
    QCOMPARE(veiltest::fake().captures, 1);
}

VEIL_TEST_MAIN(TestVeilSpacing)
#include "tst_veilspacing.moc"
