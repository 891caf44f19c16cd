// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/ShapeInk.h"
#include "core/veil/SizeLabel.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Where the size label goes beside the shape, what it says, and which ink stands out.

class TestSizeLabel : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void text_data();
    void text();
    void contrast_data();
    void contrast();
    void keysRoundTrip();
};

namespace {
// Every placement row uses this 400 by 300 veil and an 80 by 16 label. Expected positions are
// written in terms of G, so they follow whatever gap the code defines.
const QRect Veil400(0, 0, 400, 300);
const QSize Label(80, 16);
const int G = Veil::LabelGap;
} // namespace

void TestSizeLabel::placement_data()
{
    QTest::addColumn<QRect>("shape");
    QTest::addColumn<QRect>("veil");
    QTest::addColumn<QRect>("expected");
    // clang-format off
    QTest::newRow("middle: below right") << QRect(100, 100, 50, 20) << Veil400 << QRect(150 + G, 120 + G, 80, 16);
    // The shape reaches the veil's right edge at 400, so the label flips to the left and ends G
    // before the shape.
    QTest::newRow("right edge: below left") << QRect(300, 100, 100, 20) << Veil400 << QRect(300 - G - 80, 120 + G, 80, 16);
    // The shape reaches the bottom at 300, so the label moves above it: y = 250 - G - 16.
    QTest::newRow("bottom edge: above right") << QRect(100, 250, 50, 50) << Veil400 << QRect(150 + G, 250 - G - 16, 80, 16);
    QTest::newRow("bottom-right corner: above left")
        << QRect(300, 250, 100, 50) << Veil400 << QRect(300 - G - 80, 250 - G - 16, 80, 16);
    QTest::newRow("top-left corner: below right") << QRect(0, 0, 10, 10) << Veil400 << QRect(10 + G, 10 + G, 80, 16);
    // There is no room on either side, so the label stays below and is slid in to end at the
    // veil's right edge: 400 - 80 = 320.
    QTest::newRow("full width: below, slid in") << QRect(0, 100, 400, 50) << Veil400 << QRect(320, 150 + G, 80, 16);
    QTest::newRow("full width at the bottom: above") << QRect(0, 200, 400, 100) << Veil400 << QRect(320, 200 - G - 16, 80, 16);
    // It is slid up to end at the bottom edge: 300 - 16 = 284.
    QTest::newRow("full height: right, slid in") << QRect(100, 0, 50, 300) << Veil400 << QRect(150 + G, 284, 80, 16);
    QTest::newRow("full height at the right: left") << QRect(300, 0, 100, 300) << Veil400 << QRect(300 - G - 80, 284, 80, 16);
    // When the label fits nowhere beside the shape, an empty QRect means no label is drawn.
    QTest::newRow("covers the veil: none") << QRect(0, 0, 400, 300) << Veil400 << QRect();
    QTest::newRow("nearly covers it: none") << QRect(5, 5, 390, 290) << Veil400 << QRect();
    // The veil is 72 wide, narrower than the 80-wide label.
    QTest::newRow("tiny veil: none") << QRect(10, 10, 5, 5) << QRect(0, 0, 72, 64) << QRect();
    QTest::newRow("1 x 1 shape") << QRect(7, 7, 1, 1) << Veil400 << QRect(8 + G, 8 + G, 80, 16);
    // An empty shape gives no label.
    QTest::newRow("no shape") << QRect() << Veil400 << QRect();
    // clang-format on
}

void TestSizeLabel::placement()
{
    QFETCH(QRect, shape);
    QFETCH(QRect, veil);
    QFETCH(QRect, expected);
    const QRect got = Veil::labelPlacement(shape, Label, veil);
    QCOMPARE(got, expected);
    // An empty result means no label, so only a real placement is checked against the veil and the
    // shape.
    if (!got.isEmpty()) {
        QVERIFY(veil.contains(got));
        QVERIFY2(!got.intersects(shape), "the label covers the shape");
    }
}

void TestSizeLabel::text_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QString>("expected");
    // clang-format off
    QTest::newRow("French") << u"\u00BF% à \u00BF%"_s << u"120 × 32 à 341, 260"_s;
    QTest::newRow("English") << u"\u00BF% at \u00BF%"_s << u"120 × 32 at 341, 260"_s;
    // Without marks the text is dropped, and the size and position are joined by a space.
    QTest::newRow("marks missing") << u"?"_s << u"120 × 32 341, 260"_s;
    // clang-format on
}

void TestSizeLabel::text()
{
    QFETCH(QString, texte);
    QFETCH(QString, expected);
    QCOMPARE(Veil::labelText(texte, 120, 32, 341, 260), expected);
    // Negative positions keep their minus sign.
    QCOMPARE(Veil::labelText(u"\u00BF% at \u00BF%"_s, 5, 6, -3, -40), u"5 × 6 at -3, -40"_s);
}

void TestSizeLabel::contrast_data()
{
    QTest::addColumn<QList<QRgb>>("samples");
    QTest::addColumn<QColor>("outline");
    // clang-format off
    QTest::newRow("none: the historic magenta") << QList<QRgb>{} << QColor(127, 0, 127);
    QTest::newRow("white sheet: black") << QList<QRgb>{qRgb(255, 255, 255)} << QColor(0, 0, 0);
    QTest::newRow("light grey: black") << QList<QRgb>{qRgb(236, 236, 236)} << QColor(0, 0, 0);
    QTest::newRow("black sheet: white") << QList<QRgb>{qRgb(0, 0, 0)} << QColor(255, 255, 255);
    QTest::newRow("dark blue: white") << QList<QRgb>{qRgb(0, 0, 90)} << QColor(255, 255, 255);
    // clang-format on
    // Half black, half white: neither extreme reads on both halves.
    const QColor mixed = Veil::contrastingInk({qRgb(0, 0, 0), qRgb(255, 255, 255)}).outline;
    QVERIFY(mixed != QColor(0, 0, 0) && mixed != QColor(255, 255, 255));
    // clang-format off
    QTest::newRow("black and white: neither") << QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)} << mixed;
    // clang-format on
}

void TestSizeLabel::contrast()
{
    QFETCH(QList<QRgb>, samples);
    QFETCH(QColor, outline);
    const Veil::ShapeInk ink = Veil::contrastingInk(samples);
    QCOMPARE(ink.outline, outline);
    // The label's text reads on its pill.
    QVERIFY(Veil::contrastRatio(ink.labelText, ink.outline) >= 3.0);
}

void TestSizeLabel::keysRoundTrip()
{
    // Every colour survives the trip through its key and back.
    for (Veil::ShapeColour c : Veil::shapeColours())
        QCOMPARE(Veil::shapeColourFromKey(Veil::shapeColourKey(c)), c);
    QCOMPARE(Veil::shapeColours().first(), Veil::ShapeColour::Magenta);
    // Looking up a key ignores case.
    QCOMPARE(Veil::shapeColourFromKey(u"CYAN"_s), Veil::ShapeColour::Cyan);
    // An unknown key gives back the fallback passed as the second argument.
    QCOMPARE(Veil::shapeColourFromKey(u"mauve"_s, Veil::ShapeColour::Black), Veil::ShapeColour::Black);
    const Veil::ShapeInk historic = Veil::fixedInk(Veil::ShapeColour::Magenta);
    QCOMPARE(historic.outline, QColor(127, 0, 127));
    QCOMPARE(historic.guide, QColor(255, 0, 255));
    // Every fixed ink's text reads on its pill.
    for (Veil::ShapeColour c : Veil::shapeColours()) {
        const Veil::ShapeInk ink = Veil::fixedInk(c);
        QVERIFY(Veil::contrastRatio(ink.labelText, ink.labelFill) >= 3.0);
        // The pill's fill must differ from both the outline and the guide colours.
        QVERIFY(ink.labelFill != ink.outline && ink.labelFill != ink.guide);
    }
}

QTEST_GUILESS_MAIN(TestSizeLabel)
#include "tst_sizelabel.moc"
