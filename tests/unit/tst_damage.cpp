// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/Damage.h"
#include "core/veil/Measurement.h"
#include "core/veil/VeilPainter.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

Q_DECLARE_METATYPE(PaintRequest)
Q_DECLARE_METATYPE(ShapeState)

// A step's repaint covers only the box drawn before it and the box it draws, within the veil: a
// region one pixel short leaves a stale or missing pixel on screen.

namespace {

const QColor Background(236, 236, 236);

PaintRequest sizeTo(int x, int y, ShapeKeys keys = {}) { return PaintRequest::resize(qint16(x), qint16(y), keys); }

PaintRequest moveTo(int x, int y) { return PaintRequest::move(qint16(x), qint16(y)); }

const QRect VeilRect(0, 0, 400, 300);

// What the veil draws of m, without a label.
QList<DrawOp> drawing(const Measurement &m)
{
    return m.drawing(Veil::fixedInk(Veil::ShapeColour::Magenta), {}, {}, VeilRect);
}

// A shape dragged from (100, 100) towards the lower right, as the pass leaves it.
ShapeState box(int l, int t, int w, int h, bool plusX = true, bool plusY = true)
{
    ShapeState s;
    s.RectL = qint16(l);
    s.RectT = qint16(t);
    s.RectW = qint16(w);
    s.RectH = qint16(h);
    s.SignPlusX = plusX;
    s.SignPlusY = plusY;
    return s;
}

QImage picture(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
    }
    return img;
}

} // namespace

class TestDamage : public QObject {
    Q_OBJECT
private slots:
    void stepDamage_data();
    void stepDamage();
    void repaintingTheDamageEqualsAWholeRepaint();
};

void TestDamage::stepDamage_data()
{
    QTest::addColumn<ShapeState>("state");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<int>("memX");
    QTest::addColumn<int>("memY");
    QTest::addColumn<PaintRequest>("request");
    QTest::addColumn<QRect>("next");
    QTest::addColumn<QRegion>("damaged");

    const QRect old(100, 100, 11, 6);
    const ShapeState shape = box(100, 100, 11, 6);
    const PaintRequest erase = PaintRequest::erase();

    // clang-format off
    QTest::newRow("press: one pixel") << ShapeState() << false << 100 << 100 << sizeTo(100, 100)
                                      << QRect(100, 100, 1, 1) << QRegion(100, 100, 1, 1);
    QTest::newRow("growing: the new box holds the old")
        << shape << true << 100 << 100 << sizeTo(130, 120) << QRect(100, 100, 31, 21) << QRegion(100, 100, 31, 21);
    QTest::newRow("shrinking: the old box holds the new")
        << shape << true << 100 << 100 << sizeTo(103, 101) << QRect(100, 100, 4, 2) << QRegion(old);
    QTest::newRow("across the anchor") << shape << true << 100 << 100 << sizeTo(90, 95) << QRect(90, 95, 11, 6)
                                       << (QRegion(old) | QRegion(90, 95, 11, 6));
    QTest::newRow("from the centre") << shape << true << 100 << 100 << sizeTo(110, 105, {true, false, false})
                                     << QRect(90, 95, 21, 11) << QRegion(90, 95, 21, 11);
    QTest::newRow("square") << shape << true << 100 << 100 << sizeTo(110, 130, {false, true, false})
                            << QRect(100, 100, 11, 11) << QRegion(100, 100, 11, 11);
    QTest::newRow("oval") << shape << true << 100 << 100 << sizeTo(110, 105, {false, false, true}) << old
                          << QRegion(old);
    // clang-format on
    // The dragged corner (110, 105) comes to the pointer: two boxes apart, not their bounds.
    // clang-format off
    QTest::newRow("moved far") << shape << true << 100 << 100 << moveTo(200, 150) << QRect(190, 145, 11, 6)
                               << (QRegion(old) | QRegion(190, 145, 11, 6));
    QTest::newRow("moved onto itself") << shape << true << 100 << 100 << moveTo(110, 105) << old << QRegion(old);
    QTest::newRow("moved half out: the part within the veil")
        << shape << true << 100 << 100 << moveTo(405, 302) << QRect(395, 297, 11, 6)
        << (QRegion(old) | QRegion(395, 297, 5, 3));
    QTest::newRow("moved out above and left: the old box only")
        << shape << true << 100 << 100 << moveTo(-20, -20) << QRect(-30, -25, 11, 6) << QRegion(old);
    QTest::newRow("erased: the old box only") << shape << true << 100 << 100 << erase << QRect() << QRegion(old);
    QTest::newRow("erased with nothing drawn") << ShapeState() << false << -1 << -1 << erase << QRect()
                                               << QRegion();
    // clang-format on
    // Wider than 16 bits: the width wraps negative, no outline is drawn, but the guide line is,
    // all of it left of the veil.
    // clang-format off
    QTest::newRow("wrapped width: the guide line alone, outside")
        << ShapeState() << false << -30000 << 100 << sizeTo(30000, 100) << QRect(-35536, 100, 5537, 1)
        << QRegion();
    // clang-format on
}

void TestDamage::stepDamage()
{
    QFETCH(ShapeState, state);
    QFETCH(bool, drawn);
    QFETCH(int, memX);
    QFETCH(int, memY);
    QFETCH(PaintRequest, request);
    QFETCH(QRect, next);
    QFETCH(QRegion, damaged);

    const Measurement m{state, qint16(memX), qint16(memY), drawn};
    // What is on screen is what the last step drew for this state.
    const QRect onScreen = Veil::drawnBox(drawing(m));
    const QRect after = Veil::drawnBox(drawing(Veil::step(m, request)));
    QCOMPARE(after, next);
    QCOMPARE(Veil::stepDamage(onScreen, after, VeilRect), damaged);
}

// A walk of drags, moves and erases with random keys, some of the pointer beyond the veil's
// edges, one to four steps to a frame as the veil takes them: at every frame, repainting only
// the damage of its steps over what was shown gives the image a whole repaint gives.
void TestDamage::repaintingTheDamageEqualsAWholeRepaint()
{
    const QSize size(160, 120);
    const QImage backdrop = Veil::prepareBackdrop(picture(QSize(130, 100)));
    QRandomGenerator random(15);

    Measurement m;
    QList<DrawOp> ops;
    QImage shown(size, QImage::Format_RGB32);
    {
        QPainter p(&shown);
        Veil::renderVeil(p, shown.rect(), Background, backdrop, {});
    }

    for (int frame = 0; frame < 300; ++frame) {
        QRegion damaged;
        for (int steps = random.bounded(1, 5); steps > 0; --steps) {
            const int x = random.bounded(-40, size.width() + 40), y = random.bounded(-40, size.height() + 40);
            const ShapeKeys keys{random.bounded(2) == 1, random.bounded(2) == 1, random.bounded(2) == 1};
            const int kind = random.bounded(10);
            PaintRequest request;
            if (kind == 0) {
                request = PaintRequest::erase();
            } else if (kind <= 2 && m.exists) {
                request = PaintRequest::move(qint16(x), qint16(y), keys);
            } else {
                if (kind == 3 || !m.exists) {
                    m.MemX = qint16(x);
                    m.MemY = qint16(y);
                }
                request = PaintRequest::resize(qint16(x), qint16(y), keys);
            }

            const QRect before = Veil::drawnBox(ops);
            m = Veil::step(m, request);
            ops = drawing(m);
            damaged += Veil::stepDamage(before, Veil::drawnBox(ops), shown.rect());
        }
        {
            QPainter p(&shown);
            p.setClipRegion(damaged);
            Veil::renderVeil(p, damaged, Background, backdrop, ops);
        }

        QImage whole(size, QImage::Format_RGB32);
        {
            QPainter p(&whole);
            Veil::renderVeil(p, whole.rect(), Background, backdrop, ops);
        }
        if (shown != whole)
            QFAIL(qPrintable(QStringLiteral("frame %1 differs").arg(frame)));
    }
}

QTEST_APPLESS_MAIN(TestDamage)
#include "tst_damage.moc"
