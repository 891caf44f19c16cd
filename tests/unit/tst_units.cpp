// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/SizeLabel.h"
#include "core/veil/Units.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Language::Choice;
using Veil::Units;

// Lengths in pixels or points, their settings keys, and the size label in both units.

class TestUnits : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void length_data();
    void length();
    void label_data();
    void label();
};

void TestUnits::keys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<Units>("units");
    // clang-format off
    QTest::newRow("pixels") << u"pixels"_s << Units::Pixels;
    QTest::newRow("points") << u"points"_s << Units::Points;
    QTest::newRow("capitals") << u"Points"_s << Units::Points;
    QTest::newRow("spaces around") << u" points "_s << Units::Points;
    QTest::newRow("empty") << QString() << Units::Pixels;
    QTest::newRow("unknown") << u"inches"_s << Units::Pixels;
    QTest::newRow("singular") << u"point"_s << Units::Pixels;
    // clang-format on
}

void TestUnits::keys()
{
    QFETCH(QString, key);
    QFETCH(Units, units);
    QCOMPARE(Veil::unitsFromKey(key), units);
    QCOMPARE(Veil::unitsFromKey(Veil::unitsKey(units)), units);
    QCOMPARE(Veil::unitsKey(units), units == Units::Points ? u"points"_s : u"pixels"_s);
}

void TestUnits::length_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<Units>("units");
    QTest::addColumn<QString>("french");
    QTest::addColumn<QString>("english");
    // clang-format off
    QTest::newRow("pixels: whole") << 121 << 2.0 << Units::Pixels << u"121"_s << u"121"_s;
    QTest::newRow("pixels: large") << 60000 << 1.5 << Units::Pixels << u"60000"_s << u"60000"_s;
    QTest::newRow("points at 1: whole") << 121 << 1.0 << Units::Points << u"121"_s << u"121"_s;
    QTest::newRow("points: whole, no tenth") << 120 << 2.0 << Units::Points << u"60"_s << u"60"_s;
    QTest::newRow("points: half") << 121 << 2.0 << Units::Points << u"60,5"_s << u"60.5"_s;
    QTest::newRow("points: thirds round up") << 121 << 1.5 << Units::Points << u"80,7"_s << u"80.7"_s;
    QTest::newRow("points: thirds round down") << 119 << 1.5 << Units::Points << u"79,3"_s << u"79.3"_s;
    QTest::newRow("points at 1.25") << 3 << 1.25 << Units::Points << u"2,4"_s << u"2.4"_s;
    QTest::newRow("points at 1.25: whole") << 150 << 1.25 << Units::Points << u"120"_s << u"120"_s;
    QTest::newRow("points at 1.75") << 8000 << 1.75 << Units::Points << u"4571,4"_s << u"4571.4"_s;
    QTest::newRow("points at 3: below one") << 1 << 3.0 << Units::Points << u"0,3"_s << u"0.3"_s;
    QTest::newRow("points: rounds up to whole") << 24 << 25.0 << Units::Points << u"1"_s << u"1"_s;
    QTest::newRow("points: zero") << 0 << 2.0 << Units::Points << u"0"_s << u"0"_s;
    QTest::newRow("points: negative") << -1 << 2.0 << Units::Points << u"-0,5"_s << u"-0.5"_s;
    QTest::newRow("points: negative whole") << -41 << 2.5 << Units::Points << u"-16,4"_s << u"-16.4"_s;
    QTest::newRow("points: rounds to zero, no sign") << -1 << 30.0 << Units::Points << u"0"_s << u"0"_s;
    // clang-format on
}

void TestUnits::length()
{
    QFETCH(int, device);
    QFETCH(qreal, ratio);
    QFETCH(Units, units);
    QFETCH(QString, french);
    QFETCH(QString, english);
    QCOMPARE(Veil::formatLength(device, {units, ratio, Choice::French}), french);
    QCOMPARE(Veil::formatLength(device, {units, ratio, Choice::English}), english);
}

void TestUnits::label_data()
{
    QTest::addColumn<QString>("texte");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<Units>("units");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<Choice>("language");
    QTest::addColumn<QString>("expected");
    const QString fr = u"\u00BF% à \u00BF%"_s, en = u"\u00BF% at \u00BF%"_s;
    const QRect box(341, 260, 120, 32), odd(341, 260, 121, 33);
    // clang-format off
    QTest::newRow("ratio 1, pixels: one unit")
        << fr << box << Units::Pixels << 1.0 << Choice::French << u"120 × 32 à 341, 260"_s;
    QTest::newRow("ratio 1, points: one unit")
        << en << box << Units::Points << 1.0 << Choice::English << u"120 × 32 at 341, 260"_s;
    QTest::newRow("ratio 2, pixels first")
        << fr << box << Units::Pixels << 2.0 << Choice::French << u"120 × 32 px · 60 × 16 pt à 341, 260"_s;
    QTest::newRow("ratio 2, points first, English")
        << en << box << Units::Points << 2.0 << Choice::English << u"60 × 16 pt · 120 × 32 px at 170.5, 130"_s;
    QTest::newRow("ratio 2, points first, French")
        << fr << box << Units::Points << 2.0 << Choice::French << u"60 × 16 pt · 120 × 32 px à 170,5; 130"_s;
    QTest::newRow("ratio 1.5, pixels, English")
        << en << odd << Units::Pixels << 1.5 << Choice::English << u"121 × 33 px · 80.7 × 22 pt at 341, 260"_s;
    QTest::newRow("ratio 1.5, points, French")
        << fr << odd << Units::Points << 1.5 << Choice::French << u"80,7 × 22 pt · 121 × 33 px à 227,3; 173,3"_s;
    QTest::newRow("ratio 1.25, points, French, whole") << fr << QRect(0, 5, 150, 10) << Units::Points << 1.25
                                                       << Choice::French << u"120 × 8 pt · 150 × 10 px à 0; 4"_s;
    QTest::newRow("marks missing") << u"?"_s << box << Units::Pixels << 2.0 << Choice::English
                                   << u"120 × 32 px · 60 × 16 pt 341, 260"_s;
    // clang-format on
}

void TestUnits::label()
{
    QFETCH(QString, texte);
    QFETCH(QRect, box);
    QFETCH(Units, units);
    QFETCH(qreal, ratio);
    QFETCH(Choice, language);
    QFETCH(QString, expected);
    QCOMPARE(Veil::labelText(texte, box.width(), box.height(), box.left(), box.top(), {units, ratio, language}),
             expected);
}

QTEST_GUILESS_MAIN(TestUnits)
#include "tst_units.moc"
