// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/Geometry.h"
#include "core/veil/Measurement.h"

#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QTest>

#include <limits>

Q_DECLARE_METATYPE(PaintRequest)

namespace {

// Bit flags for the held modifier keys, combined with |; sizeTo maps Option to centre mode, Shift
// to square mode and Command to oval mode.
enum Key { NoKey = 0, Shift = 1, Option = 2, Command = 4 };

// Builds a sizing request to the pointer at (x, y) with the modes the keys hold. Coordinates are
// narrowed to qint16, and the erase flag is cleared.
PaintRequest sizeTo(int x, int y, int keys = NoKey)
{
    PaintRequest r;
    r.P_Xnbre = qint16(x);
    r.P_Ynbre = qint16(y);
    r.P_DrapCentre = keys & Option;
    r.P_DrapCarre = keys & Shift;
    r.P_DrapOval = keys & Command;
    r.P_DrapQueEff = false;
    return r;
}

// A sizing request with no modes that is also flagged as a space-bar move to (x, y).
PaintRequest moveTo(int x, int y)
{
    PaintRequest r = sizeTo(x, y);
    r.P_DrapQueDepl = true;
    return r;
}

// A default request. The tests expect it to erase: paintPasses requires exists to be false after
// it and the waiting readouts to show.
PaintRequest erase() { return PaintRequest(); }

// Shown in place of each number while no shape exists, so the erase rows expect wait, wait, then
// wait, then wait°.
const QString Waiting = QStringLiteral("wait");

} // namespace

class TestGeometry : public QObject {
    Q_OBJECT

private slots:
    void paintPasses_data();
    void paintPasses();
    void moveIsATranslation_data();
    void moveIsATranslation();
    void formatNumber_data();
    void formatNumber();
    void formatNumberIgnoresLocale();
};

// Each row: a shape started at the anchor, then paint passes with the given requests, as the
// veil runs them; the box, anchor and the texts the panel shows after the last pass.
void TestGeometry::paintPasses_data()
{
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QList<PaintRequest>>("passes");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QPoint>("anchorAfter");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("diagonal");
    QTest::addColumn<QString>("angle");

    // One sizing pass from anchor to pointer with the given keys, plus the box (left, top, width,
    // height) and the readouts it should give.
    struct Worked {
        const char *name;
        QPoint anchor, pointer;
        int keys;
        QRect box;
        const char *size, *diagonal, *angle;
    };
    // Sides count both end pixels. Right down spans 100..110 by 100..105, so it is 11 by 6, and
    // its diagonal 13 is √(11²+6²) ≈ 12.5 rounded; left up mirrors it, giving 152° = 180° − 28°.
    // Square mode keeps the shorter side, 6, measured from the anchor. Centre mode mirrors the
    // offset (10, 5) around the anchor, giving 2·10+1 = 21 by 11.
    const Worked worked[] = {
        {"right down", {100, 100}, {110, 105}, NoKey, {100, 100, 11, 6}, "11, 6", "13", "-28°"},
        {"right down square", {100, 100}, {110, 105}, Shift, {100, 100, 6, 6}, "6, 6", "8", "-45°"},
        {"left up", {100, 100}, {90, 95}, NoKey, {90, 95, 11, 6}, "11, 6", "13", "152°"},
        {"left up square", {100, 100}, {90, 95}, Shift, {95, 95, 6, 6}, "6, 6", "8", "135°"},
        {"centred", {100, 100}, {110, 105}, Option, {90, 95, 21, 11}, "21, 11", "24", "-27°"},
        {"centred square", {100, 100}, {110, 105}, Option | Shift, {95, 95, 11, 11}, "11, 11", "16", "-45°"},
        {"click", {100, 100}, {100, 100}, NoKey, {100, 100, 1, 1}, "1, 1", "1", "90°"},
        {"click square", {100, 100}, {100, 100}, Shift, {100, 100, 1, 1}, "1, 1", "1", "135°"},
        {"right level", {100, 100}, {110, 100}, NoKey, {100, 100, 11, 1}, "11, 1", "11", "5°"},
        {"left level", {100, 100}, {90, 100}, NoKey, {90, 100, 11, 1}, "11, 1", "11", "175°"},
        {"long right", {100, 100}, {158, 100}, NoKey, {100, 100, 59, 1}, "59, 1", "59", "0°"},
        {"to the left edge", {100, 100}, {0, 100}, NoKey, {0, 100, 101, 1}, "101, 1", "101", "180°"},
        {"straight down", {100, 100}, {100, 150}, NoKey, {100, 100, 1, 51}, "1, 51", "51", "-90°"},
        {"straight up", {100, 100}, {100, 50}, NoKey, {100, 50, 1, 51}, "1, 51", "51", "90°"},
        // Equal sides without the square mode read like the square they are.
        {"equal sides from the origin", {0, 0}, {100, 100}, NoKey, {0, 0, 101, 101}, "101, 101", "143", "-45°"},
        {"equal sides", {100, 100}, {200, 200}, NoKey, {100, 100, 101, 101}, "101, 101", "143", "-45°"},
        {"equal sides, even", {100, 299}, {299, 100}, NoKey, {100, 100, 200, 200}, "200, 200", "283", "45°"},
        {"equal sides right up", {100, 100}, {110, 90}, NoKey, {100, 90, 11, 11}, "11, 11", "16", "45°"},
        {"equal sides left up", {100, 100}, {90, 90}, NoKey, {90, 90, 11, 11}, "11, 11", "16", "135°"},
        {"equal sides right down", {100, 100}, {110, 110}, NoKey, {100, 100, 11, 11}, "11, 11", "16", "-45°"},
        {"equal sides left down", {100, 100}, {90, 110}, NoKey, {90, 100, 11, 11}, "11, 11", "16", "-135°"},
        {"centred, equal radii", {100, 100}, {90, 110}, Option, {90, 90, 21, 21}, "21, 21", "30", "-135°"},
    };
    for (const Worked &w : worked) {
        // The oval mode changes none of the numbers.
        for (const int oval : {NoKey, Command}) {
            // The suffix keeps the names of the two rows distinct, since QTest tells rows apart by
            // name.
            const QByteArray name = QByteArray(w.name) + (oval ? " oval" : "");
            // clang-format off
            QTest::newRow(name.constData())
                << w.anchor << QList{sizeTo(w.pointer.x(), w.pointer.y(), w.keys | oval)} << w.box
                << w.anchor << QString::fromUtf8(w.size) << QString::fromUtf8(w.diagonal)
                << QString::fromUtf8(w.angle);
            // clang-format on
        }
    }

    // A move brings the dragged corner's own pixel to the pointer.
    // clang-format off
    QTest::newRow("move after right down")
        << QPoint(100, 100) << QList{sizeTo(110, 105), moveTo(200, 200)}
        << QRect(190, 195, 11, 6) << QPoint(190, 195) << "11, 6" << "13" << "-28°";
    // The move shifts the box by the pointer's travel, (200, 200) − (110, 105) = (90, 95), so the
    // anchor lands on (190, 195). Sizing to (200, 200) from there gives back 11 by 6.
    QTest::newRow("space released after the move: the same box from the moved anchor")
        << QPoint(100, 100) << QList{sizeTo(110, 105), moveTo(200, 200), sizeTo(200, 200)}
        << QRect(190, 195, 11, 6) << QPoint(190, 195) << "11, 6" << "13" << "-28°";
    // From the moved anchor (190, 195), a pointer at (210, 195) spans 21 by 1.
    QTest::newRow("space released after the move, then a drag on")
        << QPoint(100, 100) << QList{sizeTo(110, 105), moveTo(200, 200), sizeTo(210, 195)}
        << QRect(190, 195, 21, 1) << QPoint(190, 195) << "21, 1" << "21" << "2°";
    // The dragged corner was the top left, (90, 95). Taking it to (50, 50) shifts everything by
    // (−40, −45), so the anchor goes from (100, 100) to (60, 55).
    QTest::newRow("move after left up")
        << QPoint(100, 100) << QList{sizeTo(90, 95), moveTo(50, 50)} << QRect(50, 50, 11, 6)
        << QPoint(60, 55) << "11, 6" << "13" << "152°";
    // Shifting by (300, 40) − (110, 105) = (190, −65) takes the box to (280, 30) and its centre,
    // the anchor, to (290, 35).
    QTest::newRow("move keeps the centred shape's readouts")
        << QPoint(100, 100) << QList{sizeTo(110, 105, Option), moveTo(300, 40)}
        << QRect(280, 30, 21, 11) << QPoint(290, 35) << "21, 11" << "24" << "-27°";
    // clang-format on
    // A square stops short of a pointer beyond it: the first move pass takes its corner there.
    // clang-format off
    QTest::newRow("move after a square brings its corner to the pointer")
        << QPoint(100, 100) << QList{sizeTo(110, 105, Shift), moveTo(200, 200)}
        << QRect(195, 195, 6, 6) << QPoint(195, 195) << "6, 6" << "8" << "-45°";
    // clang-format on

    // clang-format off
    QTest::newRow("erase after a square")
        << QPoint(100, 100) << QList{sizeTo(110, 105, Shift), erase()} << QRect(0, 0, 0, 0)
        << QPoint(100, 100) << "wait, wait" << "wait" << "wait°";
    // There is no shape yet: the anchor (−1, −1) is left as it was, and only the waiting texts
    // show.
    QTest::newRow("first pass of the veil") << QPoint(-1, -1) << QList{erase()} << QRect(0, 0, 0, 0)
                                            << QPoint(-1, -1) << "wait, wait" << "wait" << "wait°";
    // The erase kept square mode, yet this sizing without Shift gives the plain 11 by 6 box.
    QTest::newRow("sizing after an erase sets the modes afresh")
        << QPoint(100, 100) << QList{sizeTo(110, 105, Shift), erase(), sizeTo(110, 105)}
        << QRect(100, 100, 11, 6) << QPoint(100, 100) << "11, 6" << "13" << "-28°";
    // clang-format on

    // Press and space-drag merged into one pass: a move of the empty box (no 0/0 angle).
    // clang-format off
    QTest::newRow("move right after an erase")
        << QPoint(100, 100) << QList{erase(), moveTo(50, 50)} << QRect(50, 50, 0, 0)
        << QPoint(150, 150) << "0, 0" << "0" << "180°";
    // clang-format on

    // clang-format off
    QTest::newRow("zero angle below the anchor is 0, not -0")
        << QPoint(0, 0) << QList{sizeTo(199, 1)} << QRect(0, 0, 200, 2) << QPoint(0, 0)
        << "200, 2" << "200" << "0°";
    // Mirror of the row above: the same box with the anchor on the right reads −180°, where the
    // row above reads 0°.
    QTest::newRow("left and below")
        << QPoint(199, 0) << QList{sizeTo(0, 1)} << QRect(0, 0, 200, 2) << QPoint(199, 0)
        << "200, 2" << "200" << "-180°";
    // clang-format on

    // A pass the platform starts by itself repeats the last request.
    // clang-format off
    QTest::newRow("repeated erase")
        << QPoint(100, 100) << QList{sizeTo(110, 105), erase(), erase()} << QRect(0, 0, 0, 0)
        << QPoint(100, 100) << "wait, wait" << "wait" << "wait°";
    // A second, identical sizing pass leaves the square and its anchor as the first pass made
    // them.
    QTest::newRow("repeated sizing")
        << QPoint(100, 100) << QList{sizeTo(90, 95, Shift), sizeTo(90, 95, Shift)}
        << QRect(95, 95, 6, 6) << QPoint(100, 100) << "6, 6" << "8" << "135°";
    // The second move to the same point travels nothing, so the box stays at (190, 195).
    QTest::newRow("repeated move rightward is a move by zero")
        << QPoint(100, 100) << QList{sizeTo(110, 105), moveTo(200, 200), moveTo(200, 200)}
        << QRect(190, 195, 11, 6) << QPoint(190, 195) << "11, 6" << "13" << "-28°";
    // Leftward too, the corner already at (50, 50) and the anchor at (60, 55) stay where they are.
    QTest::newRow("repeated move leftward is a move by zero")
        << QPoint(100, 100) << QList{sizeTo(90, 95), moveTo(50, 50), moveTo(50, 50)}
        << QRect(50, 50, 11, 6) << QPoint(60, 55) << "11, 6" << "13" << "152°";
    // clang-format on
}

void TestGeometry::paintPasses()
{
    QFETCH(QPoint, anchor);
    QFETCH(QList<PaintRequest>, passes);
    QFETCH(QRect, box);

    // Only the anchor is set; everything else starts from the defaults of Measurement.
    Measurement m;
    m.MemX = qint16(anchor.x());
    m.MemY = qint16(anchor.y());
    Readouts shown;
    for (const PaintRequest &r : passes) {
        // step returns the next state, so each pass starts from the result of the previous pass.
        m = Veil::step(m, r);
        // Only an erase request leaves no shape.
        QCOMPARE(m.exists, !r.P_DrapQueEff);
        // Recomputed on every pass, although only the texts after the last pass are compared.
        shown = m.exists ? Veil::readouts(m.shape) : Veil::waitingReadouts(Waiting);
    }
    const PaintRequest &last = passes.last();
    const ShapeState &s = m.shape;
    const qint16 MemX = m.MemX, MemY = m.MemY;

    QCOMPARE(QRect(s.RectL, s.RectT, s.RectW, s.RectH), box);
    QTEST(QPoint(MemX, MemY), "anchorAfter");
    QTEST(shown.size, "size");
    QTEST(shown.diagonal, "diagonal");
    QTEST(shown.angle, "angle");
    // After an erase the radii are zero, and square mode is whatever the first request asked for:
    // true after a Shift sizing, and false when the first request was itself the erase.
    if (last.P_DrapQueEff) {
        QCOMPARE(QPoint(s.RayonW, s.RayonH), QPoint(0, 0));
        // Modes and direction survive the erase.
        const PaintRequest &sized = passes.first();
        QCOMPARE(s.MemDrCarre, sized.P_DrapCarre && !sized.P_DrapQueEff);
    } else if (!last.P_DrapQueDepl) {
        QCOMPARE(s.MemDrOval, last.P_DrapOval);
        QCOMPARE(s.MemDrCarre, last.P_DrapCarre);
        QCOMPARE(s.MemDrCentre, last.P_DrapCentre);
    }
}

// A shape sized to the pointer, then moved with the space bar along a path: at every pass box
// and anchor are those of the sized shape shifted by the pointer's displacement, so the pixel
// under the pointer stays under it; letting go of the space bar then sizes the same box.
void TestGeometry::moveIsATranslation_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("keys");

    const struct {
        const char *name;
        QPoint pointer;
    } directions[] = {
        {"right down", {110, 105}},  {"right up", {110, 95}},       {"left down", {90, 105}}, {"left up", {90, 95}},
        {"level right", {110, 100}}, {"straight down", {100, 150}}, {"click", {100, 100}},
    };
    // Seven directions times three key sets make 21 rows; oval mode is tried only together with
    // centre mode.
    for (const auto &d : directions) {
        for (const int keys : {int(NoKey), int(Option), Option | Command}) {
            const QByteArray name =
                QByteArray(d.name) + (keys & Option ? ", centred" : "") + (keys & Command ? " oval" : "");
            // clang-format off
            QTest::newRow(name.constData()) << d.pointer << keys;
            // clang-format on
        }
    }
}

void TestGeometry::moveIsATranslation()
{
    QFETCH(QPoint, pointer);
    QFETCH(int, keys);

    const QPoint anchor(100, 100);
    Measurement m;
    m.MemX = qint16(anchor.x());
    m.MemY = qint16(anchor.y());
    // References bound to the members of m: assigning a new Measurement to m below changes what
    // they read, so each check sees the latest pass.
    const ShapeState &s = m.shape;
    const qint16 &MemX = m.MemX, &MemY = m.MemY;
    const PaintRequest sized = sizeTo(pointer.x(), pointer.y(), keys);
    m = Veil::step(m, sized);
    const Readouts readouts = Veil::readouts(s);
    const QRect box(s.RectL, s.RectT, s.RectW, s.RectH);
    // A sized box includes the pointer's own pixel, and every move below must keep that pixel
    // under the pointer.
    QVERIFY2(box.contains(pointer), "the sized box holds the pointer's pixel");

    // Right then down, back left past the anchor, a pass the platform repeats, then far up.
    const QList<QPoint> path{pointer + QPoint(50, 0), pointer + QPoint(50, 30), pointer + QPoint(-140, 45),
                             pointer + QPoint(-140, 45), pointer + QPoint(7, -90)};
    for (const QPoint &p : path) {
        m = Veil::step(m, moveTo(p.x(), p.y()));
        // The shift is measured from the sizing pointer, not from the previous path point, so each
        // check covers the total travel.
        const QPoint shift = p - pointer;
        QCOMPARE(QRect(s.RectL, s.RectT, s.RectW, s.RectH), box.translated(shift));
        QCOMPARE(QPoint(MemX, MemY), anchor + shift);
        // Centre mode keeps half the box as radii; for example, 21 by 11 gives 10 and 5 by integer
        // division. Without centre mode the radii are zero.
        QCOMPARE(QPoint(s.RayonW, s.RayonH),
                 QPoint(sized.P_DrapCentre ? box.width() / 2 : 0, sized.P_DrapCentre ? box.height() / 2 : 0));
        QCOMPARE(Veil::readouts(s), readouts);
    }

    const QPoint last = path.last(), shift = last - pointer;
    // Sizing again at the last point with the same keys must rebuild the translated box, as
    // letting go of the space bar does.
    const PaintRequest resized = sizeTo(last.x(), last.y(), keys);
    m = Veil::step(m, resized);
    QCOMPARE(Veil::readouts(s), readouts);
    QCOMPARE(QRect(s.RectL, s.RectT, s.RectW, s.RectH), box.translated(shift));
    QCOMPARE(QPoint(MemX, MemY), anchor + shift);
}

void TestGeometry::formatNumber_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("zero") << qint64(0) << "0";
    QTest::newRow("small") << qint64(7) << "7";
    QTest::newRow("minus one") << qint64(-1) << "-1";
    QTest::newRow("no grouping") << qint64(1234567) << "1234567";
    QTest::newRow("negative, no grouping") << qint64(-1234567) << "-1234567";
    QTest::newRow("int16 max") << qint64(std::numeric_limits<qint16>::max()) << "32767";
    QTest::newRow("int16 min") << qint64(std::numeric_limits<qint16>::min()) << "-32768";
    // The one qint64 whose negation overflows; every digit is expected.
    QTest::newRow("int64 min") << std::numeric_limits<qint64>::min() << "-9223372036854775808";
    // clang-format on
}

void TestGeometry::formatNumber()
{
    QFETCH(qint64, n);
    QTEST(Veil::formatNumber(n), "text");
}

void TestGeometry::formatNumberIgnoresLocale()
{
    // A copy of the current default, restored before any comparison so that a failing QCOMPARE,
    // which returns at once, cannot leave German as the default for later slots.
    const QLocale saved;
    // German groups thousands with a dot, so any locale formatting would show as 1.234.567.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString big = Veil::formatNumber(1234567), negative = Veil::formatNumber(-5);
    QLocale::setDefault(saved);
    QCOMPARE(big, QStringLiteral("1234567"));
    QCOMPARE(negative, QStringLiteral("-5"));
}

// No application object is built; these slots need none.
QTEST_APPLESS_MAIN(TestGeometry)
#include "tst_geometry.moc"
