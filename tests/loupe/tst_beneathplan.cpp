// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Which windows, and which parts of them, rebuild an area of the screen once the veil is taken
// away: each window clipped by the opaque ones above it, windows with alpha leaving what is under
// them in the plan, the background only where no opaque window lies.

#include "shared/x11/BeneathPlan.h"

#include <QTest>

using namespace shared::x11;

namespace {

// Passed as skipped in every test, so any window with this id drops out of the plan as if
// unmapped.
constexpr std::uint32_t Veil = 9;

// Pieces written as "id:x,y wxh" of their shown region's rectangles, bottom to top, blended ones
// marked with "+".
QStringList describe(const BeneathPlan &plan)
{
    // One entry per piece, bottom to top. A piece blended at 100,100 10x10 with id 6 reads
    // "6+:100,100 10x10", and a region of several rectangles joins them with ';'.
    QStringList out;
    for (const BeneathPiece &p : plan.pieces) {
        QStringList rects;
        for (const QRect &r : p.shown)
            rects << QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        out << QStringLiteral("%1%2:%3").arg(p.id).arg(p.blend ? QStringLiteral("+") : QString(),
                                                       rects.join(QLatin1Char(';')));
        // What is fetched is what shows, no more.
        if (p.fetch != p.shown.boundingRect())
            out << QStringLiteral("fetch of %1 is %2 wide").arg(p.id).arg(p.fetch.width());
    }
    return out;
}

// The rectangles a QRegion yields do not overlap, so their summed areas give the region's pixel
// count.
int area(const QRegion &region)
{
    int sum = 0;
    for (const QRect &r : region)
        sum += r.width() * r.height();
    return sum;
}

} // namespace

class TestBeneathPlan : public QObject {
    Q_OBJECT
private slots:
    void plan_data();
    void plan();
    void piecesAndBackgroundTileTheAreaOnce();
};

using Windows = std::vector<StackedWindow>;
// Lets a std::vector of StackedWindow be a QTest data column.
Q_DECLARE_METATYPE(Windows)

void TestBeneathPlan::plan_data()
{
    QTest::addColumn<Windows>("windows");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<int>("backgroundPixels");

    // Spans x 100..129 and y 100..119, 600 pixels, which is why a fully uncovered area shows 600
    // background pixels.
    const QRect a(100, 100, 30, 20);
    const StackedWindow desktopPicture{1, QRect(0, 0, 1024, 768), true};
    const StackedWindow veil{Veil, QRect(0, 0, 1024, 768), false};
    const StackedWindow opaqueVeil{Veil, QRect(0, 0, 1024, 768), true};

    // clang-format off
    QTest::newRow("full-screen veil over a window: the window alone")
        << Windows{desktopPicture, veil} << a << QStringList{"1:100,100 30x20"} << 0;
    QTest::newRow("an opaque veil is left out all the same")
        << Windows{desktopPicture, opaqueVeil} << a << QStringList{"1:100,100 30x20"} << 0;
    QTest::newRow("veil over nothing: the background")
        << Windows{veil} << a << QStringList{} << 600;
    // Window 2 clipped to the area is x 110..129, or 20x20. Being opaque and on top, it leaves
    // window 1 only x 100..109, or 10x20.
    QTest::newRow("window above the veil stays")
        << Windows{desktopPicture, veil, {2, QRect(110, 90, 50, 50), true}} << a
        << QStringList{"1:100,100 10x20", "2:110,100 20x20"} << 0;
    // Window 3 lies under window 2 and inside it, so the downward walk has covered its pixels
    // before reaching it.
    QTest::newRow("window wholly under another is not fetched")
        << Windows{desktopPicture, {3, QRect(105, 105, 5, 5), true}, veil, {2, QRect(100, 100, 30, 20), true}} << a
        << QStringList{"2:100,100 30x20"} << 0;
    QTest::newRow("window outside the area is not fetched")
        << Windows{{4, QRect(500, 500, 10, 10), true}, veil} << a << QStringList{} << 600;
    // Window 5 spans x 120..219, y 0..109. Inside the area that is x 120..129, y 100..109, 100
    // pixels, leaving 600 - 100 = 500 for the background.
    QTest::newRow("window across the area's edge: only its part inside")
        << Windows{{5, QRect(120, 0, 100, 110), true}, veil} << a << QStringList{"5:120,100 10x10"} << 500;
    // A window with alpha adds nothing to the covered region, so window 1 under it still shows
    // across the whole area.
    QTest::newRow("window with alpha leaves what lies under it")
        << Windows{desktopPicture, veil, {6, QRect(90, 90, 20, 20), false}} << a
        << QStringList{"1:100,100 30x20", "6+:100,100 10x10"} << 0;
    QTest::newRow("window with alpha over the background")
        << Windows{{6, QRect(90, 90, 20, 20), false}, veil} << a << QStringList{"6+:100,100 10x10"} << 600;
    // Opaque window 7 covers x 100..114 and clips window 6 to x 115..129. Window 6 does not hide
    // the background, so 600 - 300 = 300 pixels remain background.
    QTest::newRow("opaque window clips the one with alpha under it")
        << Windows{{6, QRect(100, 100, 30, 20), false}, {7, QRect(100, 100, 15, 20), true}} << a
        << QStringList{"6+:115,100 15x20", "7:100,100 15x20"} << 300;
    // Window 8 is first in the list and so lowest. Window 2 above it takes x 100..109, leaving 8
    // with x 110..129, and pieces come out bottom to top.
    QTest::newRow("the order is the stacking order, not the list's ids")
        << Windows{{8, QRect(100, 100, 30, 20), true}, {2, QRect(100, 100, 10, 20), true}} << a
        << QStringList{"8:110,100 20x20", "2:100,100 10x20"} << 0;
    // An empty area returns the empty plan before any window is looked at.
    QTest::newRow("empty area: nothing")
        << Windows{desktopPicture} << QRect() << QStringList{} << 0;
    // clang-format on
}

void TestBeneathPlan::plan()
{
    QFETCH(Windows, windows);
    QFETCH(QRect, area);
    QFETCH(QStringList, pieces);
    QFETCH(int, backgroundPixels);
    const BeneathPlan plan = planBeneath(windows, area, Veil);
    QCOMPARE(describe(plan), pieces);
    QCOMPARE(::area(plan.background), backgroundPixels);
    // The background never reaches outside the requested area.
    QVERIFY((plan.background - QRegion(area)).isEmpty());
}

// Opaque windows only: every pixel of the area comes from exactly one place.
void TestBeneathPlan::piecesAndBackgroundTileTheAreaOnce()
{
    // The veil here is opaque and covers everything. If it were not skipped, the windows under it
    // would vanish from the plan and the tiling check would still pass, so the skip matters for
    // ids 1 and 2.
    const Windows windows{{1, QRect(0, 0, 60, 60), true},
                          {2, QRect(40, 10, 50, 30), true},
                          {Veil, QRect(0, 0, 200, 200), true},
                          {3, QRect(20, 20, 30, 60), true},
                          {4, QRect(55, 5, 5, 90), true}};
    // This area covers x 10..79 and y 0..69, 70*70 = 4900 pixels, which the pieces and background
    // must account for exactly once.
    const QRect a(10, 0, 70, 70);
    const BeneathPlan plan = planBeneath(windows, a, Veil);
    QRegion all = plan.background;
    int sum = area(plan.background);
    for (const BeneathPiece &p : plan.pieces) {
        QVERIFY(!p.blend);
        // Each piece must be disjoint from the background and from every piece checked before it,
        // so no pixel is painted twice.
        QVERIFY((p.shown & all).isEmpty());
        all += p.shown;
        sum += area(p.shown);
    }
    QCOMPARE(all, QRegion(a));
    // Together with the equality above, a sum of 4900 confirms the union is the area with no
    // overlap.
    QCOMPARE(sum, a.width() * a.height());
}

// planBeneath needs neither an X server nor a GUI, so a QCoreApplication-based main is enough.
QTEST_GUILESS_MAIN(TestBeneathPlan)
#include "tst_beneathplan.moc"
