// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sandbox.h"
#include "TestMain.h"

#include "gui/panel/PanelLabel.h"
#include "gui/panel/WinMain.h"
#include "gui/veil/WinTransp.h"

#include <QSlider>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The veil's opacity, its percentage readout and the panel's front button, which follows the
// opacity and the veil's activation.

namespace {

const QString RangeError =
    u"Error ! Please contact the authors.\nTranspWin, PrCentTransp should be \u2265 0 and \u2264 100 !"_s;

WinMain &panel() { return veiltest::panel(); }
WinTransp &veil() { return veiltest::veil(); }
QToolButton &front() { return *veiltest::panel().BevButtFront(); }

// Makes window the active one, the way a click on it would.
bool activate(QWidget &window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// Whether the label's text is drawn in a red ink: red dominates some of its pixels. A black
// text on the grey panel gives only grey pixels.
bool inkIsRed(QWidget &label)
{
    const QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) - qGreen(c) > 60 && qRed(c) - qBlue(c) > 60)
                return true;
        }
    return false;
}

} // namespace

class TestVeilWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void transpWin_data();
    void transpWin();
    void activation_data();
    void activation();
    void deactivation_data();
    void deactivation();
};

void TestVeilWindow::init()
{
    veiltest::startWithWindowedVeil();
    QVERIFY(QTest::qWaitForWindowExposed(&veil()));
    QVERIFY(QTest::qWaitForWindowExposed(&panel()));
    QVERIFY(veiltest::app().lifecycle().controlsLive());
}

void TestVeilWindow::cleanup() { veiltest::resetWindows(); }

void TestVeilWindow::transpWin_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("appFront");
    QTest::addColumn<bool>("veilVisible");
    QTest::addColumn<bool>("frontBefore");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("frontAfter");
    QTest::addColumn<double>("alpha");
    QTest::addColumn<bool>("error");

    // clang-format off
    QTest::newRow("-1") << -1 << true << true << false << u"50%"_s << false << true << 0.5 << true;
    QTest::newRow("0") << 0 << true << true << true << u"0%"_s << true << false << 0.0 << false;
    QTest::newRow("4") << 4 << true << true << true << u"4%"_s << true << false << 0.04 << false;
    QTest::newRow("4, veil hidden") << 4 << false << false << true << u"4%"_s << true << false << 0.04 << false;
    QTest::newRow("5") << 5 << true << true << false << u"5%"_s << false << true << 0.05 << false;
    QTest::newRow("5, program behind") << 5 << false << true << false << u"5%"_s << false << false << 0.05
                                       << false;
    QTest::newRow("5, veil hidden") << 5 << true << false << false << u"5%"_s << false << false << 0.05 << false;
    QTest::newRow("37") << 37 << true << true << false << u"37%"_s << false << true << 0.37 << false;
    QTest::newRow("100") << 100 << true << true << false << u"100%"_s << false << true << 1.0 << false;
    QTest::newRow("100, already on") << 100 << true << true << true << u"100%"_s << false << true << 1.0 << false;
    QTest::newRow("101") << 101 << true << true << false << u"50%"_s << false << true << 0.5 << true;
    // clang-format on
}

void TestVeilWindow::transpWin()
{
    QFETCH(int, percent);
    QFETCH(bool, appFront);
    QFETCH(bool, veilVisible);
    QFETCH(bool, frontBefore);
    QFETCH(QString, label);
    QFETCH(bool, red);
    QFETCH(bool, frontAfter);
    QFETCH(double, alpha);
    QFETCH(bool, error);
    platform::FakePlatform &fake = veiltest::fake();
    // Activation first: it shows a hidden veil.
    if (appFront)
        veiltest::app().applicationActivated();
    else
        veiltest::app().applicationDeactivated();
    veil().setVisible(veilVisible);
    QCoreApplication::processEvents();
    veiltest::app().setFrontButtonQuietly(frontBefore);
    fake.opacity.clear();
    fake.beeps.clear();
    fake.messages.clear();

    veil().TranspWin(qint16(percent));

    PanelLabel &shown = *panel().StTextPCentTransp();
    QCOMPARE(shown.text(), label);
    QCOMPARE(shown.palette().color(QPalette::WindowText), red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    QCOMPARE(inkIsRed(shown), red);
    QCOMPARE(front().isChecked(), frontAfter);
    QCOMPARE(veiltest::veil().sheetOpacity(), alpha);
    // Only the sheet fades: the window itself keeps its full opacity.
    QVERIFY(!fake.opacity.contains(&veiltest::veil()));
    QVERIFY(veiltest::app().lifecycle().controlsLive());
    if (error) {
        QCOMPARE(fake.messages, QStringList{RangeError});
        QTRY_COMPARE(fake.beeps.size(), 3);
        for (int i = 1; i < 3; ++i)
            QVERIFY2(fake.beeps[i] - fake.beeps[i - 1] >= 10, "the beeps are 10 ticks apart");
    } else {
        QVERIFY(fake.messages.isEmpty());
        QVERIFY(fake.beeps.isEmpty());
    }
    // The opacity is the veil's own: the panel keeps its own.
    QVERIFY(!fake.opacity.contains(&veiltest::panel()));
}

void TestVeilWindow::activation_data()
{
    QTest::addColumn<int>("slider");
    QTest::addColumn<bool>("frontBefore");
    QTest::addColumn<bool>("initProg");
    QTest::addColumn<bool>("frontAfter");

    // clang-format off
    QTest::newRow("slider 5 leaves it off") << 5 << false << true << false;
    QTest::newRow("slider 5 leaves it on") << 5 << true << true << true;
    QTest::newRow("slider 6 presses it") << 6 << false << true << true;
    QTest::newRow("slider 100 presses it") << 100 << false << true << true;
    QTest::newRow("slider 4 leaves it off") << 4 << false << true << false;
    QTest::newRow("slider 60 during start-up") << 60 << false << false << false;
    // clang-format on
}

void TestVeilWindow::activation()
{
    QFETCH(int, slider);
    QFETCH(bool, frontBefore);
    QFETCH(bool, initProg);
    QFETCH(bool, frontAfter);
    panel().SliderTransp()->setValue(slider);
    QCOMPARE(panel().StTextPCentTransp()->text(), u"%1%"_s.arg(slider));
    QVERIFY(activate(panel()));
    veiltest::app().setFrontButtonQuietly(frontBefore);
    veiltest::app().lifecycle().setState(initProg ? Lifecycle::State::Running : Lifecycle::State::Starting);

    QVERIFY(activate(veil()));

    QCOMPARE(front().isChecked(), frontAfter);
    veiltest::app().lifecycle().setState(Lifecycle::State::Running);
    QVERIFY(veil().isVisible());
}

void TestVeilWindow::deactivation_data()
{
    QTest::addColumn<int>("path"); // 0: another window, 1: the panel, 2: the panel then another window
    QTest::addColumn<bool>("dialogUp");
    QTest::addColumn<bool>("initProg");
    QTest::addColumn<bool>("frontAfter");

    // clang-format off
    QTest::newRow("another window: released") << 0 << false << true << false;
    QTest::newRow("another window, picture dialog up: kept") << 0 << true << true << true;
    QTest::newRow("another window during start-up: kept") << 0 << false << false << true;
    // clang-format on
    // The panel floats like a palette: clicking it leaves the veil in front...
    // clang-format off
    QTest::newRow("the panel: kept") << 1 << false << true << true;
    // clang-format on
    // ...until another window comes in front of both.
    // clang-format off
    QTest::newRow("the panel, then another window: released") << 2 << false << true << false;
    // clang-format on
}

void TestVeilWindow::deactivation()
{
    QFETCH(int, path);
    QFETCH(bool, dialogUp);
    QFETCH(bool, initProg);
    QFETCH(bool, frontAfter);
    QWidget other;
    other.setObjectName(u"OtherWindow"_s);
    other.resize(100, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QVERIFY(activate(veil()));
    QVERIFY(front().isChecked());
    veiltest::app().lifecycle().setState(!initProg  ? Lifecycle::State::Starting
                                         : dialogUp ? Lifecycle::State::Modal
                                                    : Lifecycle::State::Running);

    if (path >= 1)
        QVERIFY(activate(panel()));
    if (path != 1)
        QVERIFY(activate(other));

    QCOMPARE(front().isChecked(), frontAfter);
    veiltest::app().lifecycle().setState(Lifecycle::State::Running);
    // The button's own command did not run: the veil stays.
    QVERIFY(veil().isVisible());
}

VEIL_TEST_MAIN(TestVeilWindow)
#include "tst_veilwindow.moc"
