// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sandbox.h"
#include "TestMain.h"
#include "VeilInput.h"

#include "gui/panel/PanelLabel.h"
#include "gui/panel/WinMain.h"
#include "gui/veil/WinTransp.h"

using namespace Qt::StringLiterals;
using veiltest::hover;
using veiltest::readouts;
using veiltest::settle;

// The panel's readouts cost a repaint only when their text changes, and at most one a frame.

namespace {

WinMain &panel() { return veiltest::panel(); }
WinTransp &veil() { return veiltest::veil(); }

// Counts the repaints of the panel's four readout labels.
class LabelPaints : public QObject {
public:
    LabelPaints()
    {
        for (PanelLabel *label :
             {panel().StTextCoordMouse(), panel().StTextTaillRect(), panel().StTextDiagRect(), panel().StTextAngRect()})
            label->installEventFilter(this);
    }
    QHash<QString, int> counts;

    // The labels repainted since the last call, by name, with their counts.
    QHash<QString, int> take()
    {
        // The veil's pass runs first; the labels it rewrote repaint on the next round.
        settle();
        settle();
        return std::exchange(counts, {});
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[watched->objectName()];
        return false;
    }
};

} // namespace

class TestPanelReadouts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void unchangedTextsCostNoRepaint();
    void severalMovesOneRepaint();
};

void TestPanelReadouts::init()
{
    veiltest::startWithWindowedVeil();
    QVERIFY(QTest::qWaitForWindowExposed(&veil()));
    QVERIFY(QTest::qWaitForWindowExposed(&panel()));
    settle();
}

void TestPanelReadouts::cleanup() { veiltest::resetWindows(); }

void TestPanelReadouts::unchangedTextsCostNoRepaint()
{
    veiltest::drawShape(QPoint(100, 100), QPoint(110, 105));
    LabelPaints paints;
    paints.take();

    // A pass that leaves the shape as it was writes the same readouts.
    veil().repaint();
    QCOMPARE(paints.take(), (QHash<QString, int>{}));
    QCOMPARE(readouts(), (QStringList{u"11, 6"_s, u"13"_s, u"-28\u00B0"_s}));

    // Only the labels whose text changes: the angle stays.
    veil().EffDessForm(PaintRequest::resize(121, 111, {}));
    QCOMPARE(paints.take(), (QHash<QString, int>{{u"StTextTaillRect"_s, 1}, {u"StTextDiagRect"_s, 1}}));
    QCOMPARE(readouts(), (QStringList{u"22, 12"_s, u"25"_s, u"-28\u00B0"_s}));

    hover(QPoint(40, 50));
    QCOMPARE(paints.take(), (QHash<QString, int>{{u"StTextCoordMouse"_s, 1}}));
    hover(QPoint(40, 50));
    QCOMPARE(paints.take(), (QHash<QString, int>{}));
}

void TestPanelReadouts::severalMovesOneRepaint()
{
    LabelPaints paints;
    paints.take();
    for (int x = 10; x <= 50; x += 10)
        hover(QPoint(x, 20));
    QCOMPARE(panel().StTextCoordMouse()->text(), u"50, 20"_s);
    QCOMPARE(paints.take(), (QHash<QString, int>{{u"StTextCoordMouse"_s, 1}}));
}

VEIL_TEST_MAIN(TestPanelReadouts)
#include "tst_panelreadouts.moc"
