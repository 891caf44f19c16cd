// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestMain.h"
#include "VeilInput.h"

#include "gui/panel/LinkLabel.h"

#include <QMouseEvent>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using platform::CursorChange;

// A link label in a window of its own: the click it reports (press and release on it, edges
// included, Alt as the release finds it) and the cursor of the window that holds it.

namespace {

// A window with a 60 x 16 link in it.
struct Holder {
    Holder()
    {
        window.resize(100, 40);
        link.setGeometry(10, 10, 60, 16);
    }
    QWidget window;
    LinkLabel link{u"link"_s, &window};
};

} // namespace

class TestLinkLabel : public QObject {
    Q_OBJECT
private slots:
    void init() { veiltest::fake().reset(); }
    void cleanup() { veiltest::fake().alt = false; }

    void click_data();
    void click();
    void pressIsUsedUp();
    void cursorOfItsWindow_data();
    void cursorOfItsWindow();
};

void TestLinkLabel::click_data()
{
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("altAtPress");
    QTest::addColumn<bool>("altAtRelease");
    QTest::addColumn<QList<bool>>("reported"); // the alt of each click reported

    const QList<bool> none;
    // clang-format off
    QTest::newRow("inside") << QPoint(30, 8) << false << false << QList<bool>{false};
    QTest::newRow("Alt at the release") << QPoint(30, 8) << false << true << QList<bool>{true};
    QTest::newRow("Alt let go before the release") << QPoint(30, 8) << true << false << QList<bool>{false};
    QTest::newRow("top-left corner") << QPoint(0, 0) << false << false << QList<bool>{false};
    QTest::newRow("right and bottom edge") << QPoint(60, 16) << false << false << QList<bool>{false};
    QTest::newRow("right of it") << QPoint(61, 8) << false << false << none;
    QTest::newRow("below it") << QPoint(30, 17) << false << true << none;
    QTest::newRow("left of it") << QPoint(-1, 8) << false << false << none;
    QTest::newRow("above it") << QPoint(30, -1) << false << false << none;
    // clang-format on
}

void TestLinkLabel::click()
{
    QFETCH(QPoint, release);
    QFETCH(bool, altAtPress);
    QFETCH(bool, altAtRelease);
    QFETCH(QList<bool>, reported);
    platform::FakePlatform &fake = veiltest::fake();
    Holder holder;
    QSignalSpy clicks(&holder.link, &LinkLabel::clicked);

    fake.alt = altAtPress;
    veiltest::sendMouse(holder.link, QEvent::MouseButtonPress, QPoint(3, 3));
    QCOMPARE(clicks.size(), 0);
    QVERIFY(fake.cursorLog.isEmpty());
    fake.alt = altAtRelease;
    veiltest::sendMouse(holder.link, QEvent::MouseButtonRelease, release);

    QList<bool> alts;
    for (const QList<QVariant> &click : std::as_const(clicks))
        alts.append(click.at(0).toBool());
    QCOMPARE(alts, reported);
    // The arrow, click or not.
    QCOMPARE(fake.cursorLog, QList{CursorChange::windowArrow(&holder.window)});
}

void TestLinkLabel::pressIsUsedUp()
{
    Holder holder;
    QSignalSpy clicks(&holder.link, &LinkLabel::clicked);
    // A release without a press of its own: nothing.
    veiltest::sendMouse(holder.link, QEvent::MouseButtonRelease, QPoint(3, 3));
    QCOMPARE(clicks.size(), 0);
    QVERIFY(veiltest::fake().cursorLog.isEmpty());

    veiltest::sendMouse(holder.link, QEvent::MouseButtonPress, QPoint(3, 3));
    veiltest::sendMouse(holder.link, QEvent::MouseButtonRelease, QPoint(3, 3));
    veiltest::sendMouse(holder.link, QEvent::MouseButtonRelease, QPoint(3, 3));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(veiltest::fake().cursorLog.size(), 1);
}

void TestLinkLabel::cursorOfItsWindow_data()
{
    QTest::addColumn<bool>("enabled");
    // clang-format off
    QTest::newRow("enabled") << true;
    QTest::newRow("disabled") << false;
    // clang-format on
}

// The hand on entering, the arrow on leaving and after a click, set on the window that holds
// the label; a disabled label leaves the cursor alone.
void TestLinkLabel::cursorOfItsWindow()
{
    QFETCH(bool, enabled);
    Holder holder;
    holder.link.setEnabled(enabled);

    veiltest::sendCrossing(holder.link, true);
    veiltest::sendMouse(holder.link, QEvent::MouseButtonPress, QPoint(3, 3));
    veiltest::sendMouse(holder.link, QEvent::MouseButtonRelease, QPoint(3, 3));
    veiltest::sendCrossing(holder.link, false);

    const QWidget *window = &holder.window;
    // Qt gives a disabled widget no mouse events: its press never comes.
    const QList<CursorChange> expected =
        enabled ? QList{CursorChange::windowHand(window), CursorChange::windowArrow(window),
                        CursorChange::windowArrow(window)}
                : QList<CursorChange>{};
    QCOMPARE(veiltest::fake().cursorLog, expected);
}

VEIL_TEST_MAIN(TestLinkLabel)
#include "tst_linklabel.moc"
