// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/prefs/PrefsApply.h"
#include "core/prefs/PrefsChecks.h"
#include "core/prefs/PrefsFormat.h"

#include <QLocale>
#include <QTest>

#include <climits>
#include <limits>

using namespace Prefs;
using namespace Qt::StringLiterals;

namespace Prefs {
// QTest calls this to print a VeilBounds when a comparison fails; defining it in namespace Prefs
// lets argument-dependent lookup find it.
char *toString(const VeilBounds &b)
{
    return QTest::toString(
        QStringLiteral("VeilBounds(%1, %2, %3, %4)").arg(b.left).arg(b.top).arg(b.width).arg(b.height));
}
} // namespace Prefs

// Metatypes let these types be used as QTest data columns.
Q_DECLARE_METATYPE(Prefs::VeilBounds)
Q_DECLARE_METATYPE(Prefs::Key)
Q_DECLARE_METATYPE(Prefs::Settings)

namespace {

// The screen used for every placement check: 1280 wide and 800 high.
const QSize Screen(1280, 800);
// PanelOpen is the full panel; PanelClosed is only its 34-pixel top strip.
const QSize PanelOpen(170, 160);
const QSize PanelClosed(170, 34);

// Reads a file's text through the function the panel applies it with, recording the actions
// that run at their lines. The panel folds to its top strip when the triangle closes, before its
// place is checked.
struct Outcome {
    // Actions in the order the apply step ran them, as short labels, so their order can be
    // compared.
    QStringList actions;
    QPoint panelPlace;
    VeilBounds veil;
    int slider = 0;
    bool fullScreen = false;
};

// Runs the file's text through splitLines, parseLines and applyLines, with recording callbacks and
// "Root" as the app's volume name, then through placeAfterLastLine using the panel size left after
// any folding.
Outcome readText(const QString &text)
{
    Outcome out;
    // Captured by reference, so a fold during applyLines shrinks the panel before its place is
    // checked.
    QSize panel = PanelOpen;
    LineActions actions;
    actions.foldPanel = [&] {
        panel = PanelClosed;
        out.actions << QStringLiteral("triangle closed");
    };
    actions.setLaunchLoupe = [&](bool checked) {
        out.actions << (checked ? QStringLiteral("box on") : QStringLiteral("box off"));
    };
    // Records the key's text and the path; the "path on the app volume" row shows that the path
    // arrives here already expanded.
    actions.offerPath = [&](Key key, const QString &path) { out.actions << keyText(key) + u'=' + path; };
    const Settings working = applyLines(parseLines(splitLines(text)), u"Root"_s, actions);
    const Placement placed = placeAfterLastLine(working, panel, Screen);
    out.panelPlace = placed.panelTopLeft;
    out.veil = placed.veil;
    out.slider = placed.slider;
    out.fullScreen = placed.fullScreen;
    return out;
}

// Eight lines, one per key in Key order, as formatFile must write them; the loupe path is split
// over two literals only to keep the lines short.
const QByteArray ExampleFile = "Fenetre Win :@: 810,50\n"
                               "Disclos Triangle :@: True\n"
                               "Slider Transp :@: 60\n"
                               "WinTransp PleinEcran :@: False\n"
                               "Fenetre Transp :@: 20,50,300,200\n"
                               "Lancer Loupe :@: False\n"
                               "Chemin Loupe :@: Macintosh HD:Developer:Applications:Graphics "
                               "Tools:Pixie.app\n"
                               "Chemin Image Fond :@: Macintosh HD:Users:Shared:mockup.png\n";

// The settings that formatFile must turn into ExampleFile exactly.
Settings exampleSnapshot()
{
    Settings s;
    s.panelTopLeft = QPoint(810, 50);
    s.triangleOpen = true;
    s.slider = 60;
    s.fullScreen = false;
    s.veilBounds = VeilBounds{20, 50, 300, 200};
    s.launchLoupe = false;
    // An application bundle is a folder: its absolute path ends with ":".
    s.loupePath = Prefs::pathValue(u"Macintosh HD:Developer:Applications:Graphics Tools:Pixie.app:"_s);
    s.imagePath = u"Macintosh HD:Users:Shared:mockup.png"_s;
    return s;
}

// The panel's fallback place: 20 pixels from the right edge at top 50, that is 1280 - 170 - 20 =
// 1090.
const QPoint PanelFallbackPlace(1280 - 170 - 20, 50);

} // namespace

class TestPrefsFormat : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void parseLine_data();
    void parseLine();
    void splitLines_data();
    void splitLines();
    void isTrue_data();
    void isTrue();
    void readNumber_data();
    void readNumber();
    void readFields_data();
    void readFields();
    void formatNumber_data();
    void formatNumber();
    void expandAppVolumePath_data();
    void expandAppVolumePath();
    void pathValue_data();
    void pathValue();
    void panelPlace_data();
    void panelPlace();
    void veilBounds_data();
    void veilBounds();
    void clampSlider_data();
    void clampSlider();
    void reading_data();
    void reading();
    void readSettings_data();
    void readSettings();
    void formatExample();
    void formatKeepsOneLinePerKey_data();
    void formatKeepsOneLinePerKey();
    void roundTrip_data();
    void roundTrip();
};

void TestPrefsFormat::keys_data()
{
    QTest::addColumn<Key>("key");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("Fenetre Win") << Key::FenetreWin << u"Fenetre Win"_s;
    QTest::newRow("Disclos Triangle") << Key::DisclosTriangle << u"Disclos Triangle"_s;
    QTest::newRow("Slider Transp") << Key::SliderTransp << u"Slider Transp"_s;
    QTest::newRow("WinTransp PleinEcran") << Key::WinTranspPleinEcran << u"WinTransp PleinEcran"_s;
    QTest::newRow("Fenetre Transp") << Key::FenetreTransp << u"Fenetre Transp"_s;
    QTest::newRow("Lancer Loupe") << Key::LancerLoupe << u"Lancer Loupe"_s;
    QTest::newRow("Chemin Loupe") << Key::CheminLoupe << u"Chemin Loupe"_s;
    QTest::newRow("Chemin Image Fond") << Key::CheminImageFond << u"Chemin Image Fond"_s;
    // clang-format on
}

// Key names match regardless of case but otherwise exactly, so a leading or trailing space makes
// the name unknown.
void TestPrefsFormat::keys()
{
    QFETCH(Key, key);
    QFETCH(QString, text);
    QCOMPARE(keyText(key), text);
    QVERIFY(keyFromText(text) == key);
    QVERIFY(keyFromText(text.toLower()) == key);
    QVERIFY(keyFromText(text.toUpper()) == key);
    QVERIFY(!keyFromText(text + u' '));
    QVERIFY(!keyFromText(u' ' + text));
}

// When a line is not recognised, the key and value columns are placeholders that are never
// compared.
void TestPrefsFormat::parseLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("recognised");
    QTest::addColumn<Key>("key");
    QTest::addColumn<QString>("value");

    // clang-format off
    QTest::newRow("plain") << u"Fenetre Win :@: 810,50"_s << true << Key::FenetreWin << u"810,50"_s;
    QTest::newRow("lower-case key") << u"fenetre win :@: 810,50"_s << true << Key::FenetreWin
                                    << u"810,50"_s;
    // The key is the text before " :@: ", so "Fenetre Win " with its extra space matches no key
    // name.
    QTest::newRow("two spaces before separator")
        << u"Fenetre Win  :@: 810,50"_s << false << Key::FenetreWin << QString();
    // The line is split at the first separator only; later separators stay in the value.
    QTest::newRow("separator inside value")
        << u"Chemin Loupe :@: Vol:a :@: b.app"_s << true << Key::CheminLoupe
        << u"Vol:a :@: b.app"_s;
    QTest::newRow("value not trimmed") << u"Lancer Loupe :@:  TRUE "_s << true << Key::LancerLoupe
                                       << u" TRUE "_s;
    QTest::newRow("empty value") << u"Chemin Image Fond :@: "_s << true << Key::CheminImageFond
                                 << QString();
    QTest::newRow("unknown key") << u"Fenetre Autre :@: 1,2"_s << false << Key::FenetreWin
                                 << QString();
    QTest::newRow("no separator") << u"Fenetre Win 810,50"_s << false << Key::FenetreWin
                                  << QString();
    QTest::newRow("separator without spaces") << u"Fenetre Win:@:810,50"_s << false
                                              << Key::FenetreWin << QString();
    // The text before the separator is empty, and an empty key is rejected.
    QTest::newRow("empty key") << u" :@: True"_s << false << Key::FenetreWin << QString();
    QTest::newRow("empty line") << QString() << false << Key::FenetreWin << QString();
    // clang-format on
}

// Also checks that parseLines keeps a recognised line and drops one that is not recognised.
void TestPrefsFormat::parseLine()
{
    QFETCH(QString, line);
    QFETCH(bool, recognised);
    QFETCH(Key, key);
    QFETCH(QString, value);

    const std::optional<Line> parsed = Prefs::parseLine(line);
    QCOMPARE(parsed.has_value(), recognised);
    if (recognised) {
        QCOMPARE(parsed->key, key);
        QCOMPARE(parsed->value, value);
    }
    QCOMPARE(parseLines({line}).size(), recognised ? 1 : 0);
}

// Each of LF, CR and CRLF ends a line; a final line end adds no empty line, but blank lines in
// between are kept.
void TestPrefsFormat::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    // clang-format off
    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("LF") << u"a\nb\n"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("CRLF") << u"a\r\nb\r\n"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("CR") << u"a\rb\r"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("no final line end") << u"a\nb"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("blank line kept") << u"a\n\nb\n"_s << QStringList{u"a"_s, QString(), u"b"_s};
    // The lone CR ends "a"; the CRLF that follows then ends an empty line.
    QTest::newRow("CR then CRLF") << u"a\r\r\nb"_s << QStringList{u"a"_s, QString(), u"b"_s};
    // Only CR followed by LF forms a single line end, so LF followed by CR counts as two.
    QTest::newRow("LF then CR is two ends") << u"a\n\rb"_s
                                            << QStringList{u"a"_s, QString(), u"b"_s};
    QTest::newRow("only a line end") << u"\r\n"_s << QStringList{QString()};
    // clang-format on
}

void TestPrefsFormat::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(Prefs::splitLines(text), lines);
}

// Only "true" in any case counts as true; spaces or extra letters make the value false.
void TestPrefsFormat::isTrue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("result");
    // clang-format off
    QTest::newRow("True") << u"True"_s << true;
    QTest::newRow("true") << u"true"_s << true;
    QTest::newRow("TRUE") << u"TRUE"_s << true;
    QTest::newRow("tRuE") << u"tRuE"_s << true;
    QTest::newRow("False") << u"False"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("1") << u"1"_s << false;
    QTest::newRow("leading space") << u" True"_s << false;
    QTest::newRow("trailing space") << u"True "_s << false;
    QTest::newRow("Truest") << u"Truest"_s << false;
    // clang-format on
}

void TestPrefsFormat::isTrue()
{
    QFETCH(QString, value);
    QFETCH(bool, result);
    QCOMPARE(Prefs::isTrue(value), result);
}

// A number is read from the start of the field: an optional sign, then ASCII digits up to the
// first other character. It is 0 if no digit follows the sign, and results outside the 16-bit
// range are clamped to its ends.
void TestPrefsFormat::readNumber_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("number");

    // clang-format off
    QTest::newRow("60") << u"60"_s << 60;
    QTest::newRow("negative") << u"-5"_s << -5;
    QTest::newRow("plus sign") << u"+7"_s << 7;
    QTest::newRow("zero") << u"0"_s << 0;
    QTest::newRow("leading zeros") << u"0042"_s << 42;
    QTest::newRow("not a number") << u"abc"_s << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("sign only") << u"-"_s << 0;
    QTest::newRow("two signs") << u"--5"_s << 0;
    // Reading stops at the dot, so fractions lose their digits toward zero: "-12.7" gives -12.
    QTest::newRow("fraction dropped") << u"12.7"_s << 12;
    QTest::newRow("negative fraction") << u"-12.7"_s << -12;
    QTest::newRow("starts with dot") << u".5"_s << 0;
    QTest::newRow("trailing text") << u"12px"_s << 12;
    QTest::newRow("exponent ignored") << u"1e3"_s << 1;
    QTest::newRow("hex not read") << u"0x10"_s << 0;
    // Blanks are not skipped, so a field that starts with one reads as 0.
    QTest::newRow("leading blanks are no number") << u" \t50"_s << 0;
    QTest::newRow("blank after sign") << u"- 5"_s << 0;
    // Only the ASCII digits 0 to 9 count.
    QTest::newRow("non-ASCII digits") << u"\u0663\u0664"_s << 0;
    QTest::newRow("largest") << u"32767"_s << 32767;
    QTest::newRow("smallest") << u"-32768"_s << -32768;
    QTest::newRow("just over") << u"32768"_s << 32767;
    QTest::newRow("just under") << u"-32769"_s << -32768;
    // Out-of-range values saturate instead of wrapping: 65536 would become 0 if it were kept to
    // its low 16 bits, but it gives 32767.
    QTest::newRow("would wrap to positive") << u"65536"_s << 32767;
    QTest::newRow("huge") << u"99999999999999999999999999"_s << 32767;
    QTest::newRow("huge negative") << u"-99999999999999999999999999"_s << -32768;
    // clang-format on
}

void TestPrefsFormat::readNumber()
{
    QFETCH(QString, field);
    QFETCH(int, number);
    QCOMPARE(int(Prefs::readNumber(field)), number);
}

// Splits on commas and reads each field with readNumber's rules, always returning exactly count
// numbers: missing fields become 0 and extra ones are dropped.
void TestPrefsFormat::readFields_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<qint16>>("numbers");

    // clang-format off
    QTest::newRow("two") << u"810,50"_s << 2 << QList<qint16>{810, 50};
    QTest::newRow("four") << u"20,50,300,200"_s << 4 << QList<qint16>{20, 50, 300, 200};
    QTest::newRow("missing second") << u"810"_s << 2 << QList<qint16>{810, 0};
    QTest::newRow("missing last two") << u"20,50"_s << 4 << QList<qint16>{20, 50, 0, 0};
    QTest::newRow("empty value") << QString() << 4 << QList<qint16>{0, 0, 0, 0};
    QTest::newRow("empty middle") << u"1,,3"_s << 3 << QList<qint16>{1, 0, 3};
    QTest::newRow("trailing comma") << u"1,"_s << 2 << QList<qint16>{1, 0};
    QTest::newRow("extra fields ignored") << u"1,2,3,4,5"_s << 4 << QList<qint16>{1, 2, 3, 4};
    // " 50" starts with a blank and so reads as 0.
    QTest::newRow("space after comma") << u"20, 50"_s << 2 << QList<qint16>{20, 0};
    QTest::newRow("not numbers") << u"a,b"_s << 2 << QList<qint16>{0, 0};
    QTest::newRow("fractions") << u"1.9,-2.9"_s << 2 << QList<qint16>{1, -2};
    // clang-format on
}

void TestPrefsFormat::readFields()
{
    QFETCH(QString, value);
    QFETCH(int, count);
    QFETCH(QList<qint16>, numbers);
    QCOMPARE(Prefs::readFields(value, count), numbers);
}

// Numbers must come out as plain ASCII digits with a hyphen-minus sign, whatever the locale, down
// to the smallest qint64.
void TestPrefsFormat::formatNumber_data()
{
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("zero") << qint64(0) << u"0"_s;
    QTest::newRow("60") << qint64(60) << u"60"_s;
    QTest::newRow("negative") << qint64(-5) << u"-5"_s;
    QTest::newRow("no grouping") << qint64(1234567) << u"1234567"_s;
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << u"-9223372036854775808"_s;
    // clang-format on
}

void TestPrefsFormat::formatNumber()
{
    QFETCH(qint64, number);
    QFETCH(QString, text);
    // A locale with grouping and another minus sign must change nothing.
    const QLocale before;
    // The default locale is put back before the comparison, because a failing QCOMPARE returns and
    // would otherwise leave the Swedish locale in place for later tests.
    QLocale::setDefault(QLocale(QLocale::Swedish));
    const QString formatted = Prefs::formatNumber(number);
    QLocale::setDefault(before);
    QCOMPARE(formatted, text);
}

// A value starting with ":" lies on the app's volume; the volume name is inserted before that
// first colon only.
void TestPrefsFormat::expandAppVolumePath_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("path");
    // clang-format off
    QTest::newRow("on the app volume") << u":Applications:Loupe.app"_s
                                       << u"Root:Applications:Loupe.app"_s;
    QTest::newRow("only the first colon") << u"::x"_s << u"Root::x"_s;
    QTest::newRow("colon alone") << u":"_s << u"Root:"_s;
    QTest::newRow("full path unchanged") << u"Data:Pictures:a.png"_s << u"Data:Pictures:a.png"_s;
    QTest::newRow("empty unchanged") << QString() << QString();
    // clang-format on
}

void TestPrefsFormat::expandAppVolumePath()
{
    QFETCH(QString, value);
    QFETCH(QString, path);
    QCOMPARE(Prefs::expandAppVolumePath(value, u"Root"_s), path);
}

// One trailing colon is removed, unless it is the path's only colon, as in a volume name alone.
void TestPrefsFormat::pathValue_data()
{
    QTest::addColumn<QString>("absolutePath");
    QTest::addColumn<QString>("value");
    // clang-format off
    QTest::newRow("folder") << u"Root:usr:bin:"_s << u"Root:usr:bin"_s;
    QTest::newRow("file") << u"Root:a.png"_s << u"Root:a.png"_s;
    QTest::newRow("only one colon removed") << u"Root:a::"_s << u"Root:a:"_s;
    QTest::newRow("volume keeps its colon") << u"Root:"_s << u"Root:"_s;
    QTest::newRow("empty") << QString() << QString();
    // clang-format on
}

void TestPrefsFormat::pathValue()
{
    QFETCH(QString, absolutePath);
    QFETCH(QString, value);
    QCOMPARE(Prefs::pathValue(absolutePath), value);
}

// The expected rule: left at least 0, top at least 38, and the right and bottom edges no further
// than 1280 and 800.
void TestPrefsFormat::panelPlace_data()
{
    QTest::addColumn<QPoint>("topLeft");
    QTest::addColumn<QSize>("panel");
    QTest::addColumn<bool>("fails");

    // clang-format off
    QTest::newRow("well inside") << QPoint(810, 50) << PanelOpen << false;
    QTest::newRow("top 37") << QPoint(810, 37) << PanelOpen << true;
    // 38 is the smallest top that passes.
    QTest::newRow("top 38") << QPoint(810, 38) << PanelOpen << false;
    QTest::newRow("left -1") << QPoint(-1, 50) << PanelOpen << true;
    QTest::newRow("left 0") << QPoint(0, 50) << PanelOpen << false;
    // At left 1110 the panel's right edge lies exactly on the screen edge, and it passes.
    QTest::newRow("right edge on screen edge") << QPoint(1280 - 170, 50) << PanelOpen << false;
    QTest::newRow("right edge one past") << QPoint(1280 - 170 + 1, 50) << PanelOpen << true;
    QTest::newRow("bottom edge on screen edge") << QPoint(810, 800 - 160) << PanelOpen << false;
    QTest::newRow("bottom edge one past") << QPoint(810, 800 - 160 + 1) << PanelOpen << true;
    // The folded panel reaches down to 734, which fits; the open panel would reach 860.
    QTest::newRow("folded panel fits lower") << QPoint(810, 700) << PanelClosed << false;
    QTest::newRow("unset") << QPoint(-1, -1) << PanelOpen << true;
    // INT_MAX - 10 + 170 does not fit in an int; the check must still report that the place fails.
    QTest::newRow("sum beyond int") << QPoint(INT_MAX - 10, 50) << PanelOpen << true;
    // clang-format on
}

void TestPrefsFormat::panelPlace()
{
    QFETCH(QPoint, topLeft);
    QFETCH(QSize, panel);
    QFETCH(bool, fails);
    QCOMPARE(panelPlaceFails(topLeft, panel, Screen), fails);
    // A failing place falls back to 20 pixels from the right edge at top 50, computed with the
    // given panel's width: 1280 - 170 - 20 = 1090.
    QCOMPARE(checkedPanelPlace(topLeft, panel, Screen), fails ? QPoint(1280 - panel.width() - 20, 50) : topLeft);
}

// The expected rule: left at least 0, top at least 38, left + width no more than 1280 and top +
// height no more than 800.
void TestPrefsFormat::veilBounds_data()
{
    QTest::addColumn<VeilBounds>("bounds");
    QTest::addColumn<bool>("fails");

    // clang-format off
    QTest::newRow("fallback fits") << VeilBounds{20, 50, 300, 200} << false;
    QTest::newRow("unset") << VeilBounds{} << true;
    QTest::newRow("top 37") << VeilBounds{20, 37, 300, 200} << true;
    QTest::newRow("top 38") << VeilBounds{20, 38, 300, 200} << false;
    QTest::newRow("left -1") << VeilBounds{-1, 50, 300, 200} << true;
    // 38 + 762 = 800, which exactly fills the screen below the bar.
    QTest::newRow("fills the screen below the bar") << VeilBounds{0, 38, 1280, 762} << false;
    QTest::newRow("one too wide") << VeilBounds{0, 38, 1281, 762} << true;
    QTest::newRow("one too high") << VeilBounds{0, 38, 1280, 763} << true;
    // Zero and negative sizes pass: only the far edges are bounded, and for example 400 + (-100) =
    // 300 stays on screen.
    QTest::newRow("no width") << VeilBounds{20, 50, 0, 200} << false;
    QTest::newRow("no height") << VeilBounds{20, 50, 300, 0} << false;
    QTest::newRow("negative size") << VeilBounds{400, 400, -100, -100} << false;
    QTest::newRow("sum beyond int") << VeilBounds{20, 50, INT_MAX, 200} << true;
    // clang-format on
}

void TestPrefsFormat::veilBounds()
{
    QFETCH(VeilBounds, bounds);
    QFETCH(bool, fails);
    QCOMPARE(veilBoundsFail(bounds, Screen), fails);
    // Failing bounds are replaced by VeilFallback, while bounds that pass come back unchanged.
    QCOMPARE(checkedVeilBounds(bounds, Screen), fails ? VeilFallback : bounds);
}

void TestPrefsFormat::clampSlider_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("clamped");
    // clang-format off
    QTest::newRow("250") << 250 << 100;
    // Values are held to the range 0 to 100.
    QTest::newRow("-5") << -5 << 0;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("100") << 100 << 100;
    QTest::newRow("37") << 37 << 37;
    QTest::newRow("smallest 16-bit") << -32768 << 0;
    // clang-format on
}

void TestPrefsFormat::clampSlider()
{
    QFETCH(int, value);
    QFETCH(int, clamped);
    QCOMPARE(Prefs::clampSlider(value), clamped);
}

void TestPrefsFormat::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QPoint>("panelPlace");
    QTest::addColumn<VeilBounds>("veil");
    QTest::addColumn<int>("slider");
    QTest::addColumn<bool>("fullScreen");

    // The veil bounds expected whenever the file gives none or they fail the check. With no lines
    // at all, the expected defaults are the panel's fallback place, slider 60 and full screen on.
    const VeilBounds fallback{20, 50, 300, 200};
    // Equal to PanelFallbackPlace, since the open and folded panels have the same width of 170.
    const QPoint closedFallback(1280 - 170 - 20, 50);

    // No file and an empty file read the same; only the caller's result tells them apart.
    // clang-format off
    QTest::newRow("no lines") << QString() << QStringList() << PanelFallbackPlace << fallback << 60
                              << true;
    // Only Lancer Loupe and the two paths produce actions. An open triangle folds nothing, and
    // "False" turns full screen off.
    QTest::newRow("example file")
        << QString::fromUtf8(ExampleFile)
        << QStringList{u"box off"_s,
                       u"Chemin Loupe=Macintosh HD:Developer:Applications:Graphics Tools:Pixie.app"_s,
                       u"Chemin Image Fond=Macintosh HD:Users:Shared:mockup.png"_s}
        << QPoint(810, 50) << fallback << 60 << false;
    QTest::newRow("lower-case key") << u"fenetre win :@: 810,50\n"_s << QStringList()
                                    << QPoint(810, 50) << fallback << 60 << true;
    QTest::newRow("TRUE checks the box") << u"Lancer Loupe :@: TRUE\n"_s
                                         << QStringList{u"box on"_s} << PanelFallbackPlace
                                         << fallback << 60 << true;
    // Both lines fail to parse, so every value stays at its default.
    QTest::newRow("two spaces before separator")
        << u"Fenetre Win  :@: 810,50\nSlider Transp  :@: 20\n"_s << QStringList()
        << PanelFallbackPlace << fallback << 60 << true;
    QTest::newRow("separator inside path")
        << u"Chemin Loupe :@: Root:a :@: b.app\n"_s
        << QStringList{u"Chemin Loupe=Root:a :@: b.app"_s} << PanelFallbackPlace << fallback << 60
        << true;
    QTest::newRow("path on the app volume")
        << u"Chemin Image Fond :@: :home:a.png\n"_s
        << QStringList{u"Chemin Image Fond=Root:home:a.png"_s} << PanelFallbackPlace << fallback
        << 60 << true;
    QTest::newRow("unknown keys and stray lines")
        << u"Nothing here\nFenetre Autre :@: 5,5\n\n:@:\nSlider Transp 20\n"_s << QStringList()
        << PanelFallbackPlace << fallback << 60 << true;
    // A later line for the same key overrides the earlier one, even when its value is unreadable:
    // "x" reads as 0 and replaces 20.
    QTest::newRow("later duplicate wins")
        << u"Slider Transp :@: 20\nFenetre Win :@: 100,100\nSlider Transp :@: 30\n"
           u"Fenetre Win :@: 200,200\n"_s
        << QStringList() << QPoint(200, 200) << fallback << 30 << true;
    // clang-format on
    // clang-format off
    QTest::newRow("later unreadable duplicate still wins")
        << u"Slider Transp :@: 20\nSlider Transp :@: x\n"_s << QStringList() << PanelFallbackPlace
        << fallback << 0 << true;
    QTest::newRow("panel top 37 fails") << u"Fenetre Win :@: 810,37\n"_s << QStringList()
                                        << PanelFallbackPlace << fallback << 60 << true;
    QTest::newRow("panel top 38 passes") << u"Fenetre Win :@: 810,38\n"_s << QStringList()
                                         << QPoint(810, 38) << fallback << 60 << true;
    QTest::newRow("panel on the right edge passes")
        << u"Fenetre Win :@: 1110,50\n"_s << QStringList() << QPoint(1110, 50) << fallback << 60
        << true;
    // The missing top becomes 0, which is above 38, so the place fails and the panel falls back.
    QTest::newRow("panel missing top") << u"Fenetre Win :@: 810\n"_s << QStringList()
                                       << PanelFallbackPlace << fallback << 60 << true;
    QTest::newRow("slider 250") << u"Slider Transp :@: 250\n"_s << QStringList()
                                << PanelFallbackPlace << fallback << 100 << true;
    QTest::newRow("slider -5") << u"Slider Transp :@: -5\n"_s << QStringList() << PanelFallbackPlace
                               << fallback << 0 << true;
    QTest::newRow("slider abc") << u"Slider Transp :@: abc\n"_s << QStringList()
                                << PanelFallbackPlace << fallback << 0 << true;
    QTest::newRow("slider 12.7") << u"Slider Transp :@: 12.7\n"_s << QStringList()
                                 << PanelFallbackPlace << fallback << 12 << true;
    // readNumber saturates 70000 to 32767, and clampSlider then brings it down to 100.
    QTest::newRow("slider 70000 is not wrapped")
        << u"Slider Transp :@: 70000\n"_s << QStringList() << PanelFallbackPlace << fallback << 100
        << true;
    // Turning full screen on does not replace the veil's windowed bounds; the bounds read from the
    // file are kept.
    QTest::newRow("full-screen veil keeps its windowed bounds")
        << u"WinTransp PleinEcran :@: True\nFenetre Transp :@: 40,60,500,300\n"_s << QStringList()
        << PanelFallbackPlace << VeilBounds{40, 60, 500, 300} << 60 << true;
    QTest::newRow("full screen off") << u"WinTransp PleinEcran :@: false\n"_s << QStringList()
                                     << PanelFallbackPlace << fallback << 60 << false;
    // Any value other than "true" in some case turns full screen off.
    QTest::newRow("full screen anything else is off")
        << u"WinTransp PleinEcran :@: yes\n"_s << QStringList() << PanelFallbackPlace << fallback
        << 60 << false;
    // The missing width and height become 0, and zero sizes pass the check.
    QTest::newRow("veil missing size") << u"Fenetre Transp :@: 40,60\n"_s << QStringList()
                                       << PanelFallbackPlace << VeilBounds{40, 60, 0, 0} << 60 << true;
    // clang-format on

    // The panel at 810,700 fits only once folded to its top strip.
    const QString low = u"Fenetre Win :@: 810,700\n"_s;
    // clang-format off
    QTest::newRow("triangle False") << u"Disclos Triangle :@: False\n"_s + low
                                    << QStringList{u"triangle closed"_s} << QPoint(810, 700)
                                    << fallback << 60 << true;
    // A value other than "true", empty included, folds the panel. Folded, the panel at 810,700
    // ends at 734 and fits; open, it would end at 860.
    QTest::newRow("triangle empty") << u"Disclos Triangle :@: \n"_s + low
                                    << QStringList{u"triangle closed"_s} << QPoint(810, 700)
                                    << fallback << 60 << true;
    // Since the triangle stays open, the 160-pixel panel at top 700 fails, and its fallback is
    // 1090,50.
    QTest::newRow("triangle true") << u"Disclos Triangle :@: true\n"_s + low << QStringList()
                                   << closedFallback << fallback << 60 << true;
    QTest::newRow("triangle TRUE") << u"Disclos Triangle :@: TRUE\n"_s + low << QStringList()
                                   << closedFallback << fallback << 60 << true;
    // Actions run in file order, and "no" closes the triangle just as "False" does.
    QTest::newRow("actions in file order")
        << u"Chemin Image Fond :@: Root:b.png\nLancer Loupe :@: True\nDisclos Triangle :@: no\n"
           u"Lancer Loupe :@: False\n"_s
        << QStringList{u"Chemin Image Fond=Root:b.png"_s, u"box on"_s, u"triangle closed"_s,
                       u"box off"_s}
        << PanelFallbackPlace << fallback << 60 << true;
    // clang-format on
    // clang-format off
    QTest::newRow("CRLF file") << u"Fenetre Win :@: 810,50\r\nSlider Transp :@: 40\r\n"_s
                               << QStringList() << QPoint(810, 50) << fallback << 40 << true;
    // clang-format on
}

void TestPrefsFormat::reading()
{
    QFETCH(QString, text);
    QFETCH(QStringList, actions);
    QFETCH(QPoint, panelPlace);
    QFETCH(VeilBounds, veil);
    QFETCH(int, slider);
    QFETCH(bool, fullScreen);

    const Outcome out = readText(text);
    QCOMPARE(out.actions, actions);
    QCOMPARE(out.panelPlace, panelPlace);
    QCOMPARE(out.veil, veil);
    QCOMPARE(out.slider, slider);
    QCOMPARE(out.fullScreen, fullScreen);
}

// readSettings reads the lines without checking any place; these are the values it gives when no
// line is read, with -1 marking an unset panel place and veil bounds.
void TestPrefsFormat::readSettings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Settings>("settings");

    Settings absent;
    absent.panelTopLeft = QPoint(-1, -1);
    absent.triangleOpen = true;
    absent.slider = 60;
    absent.fullScreen = true;
    absent.veilBounds = VeilBounds{-1, -1, -1, -1};
    absent.launchLoupe = false;
    // clang-format off
    QTest::newRow("no lines") << QString() << absent;
    // clang-format on

    Settings closed = absent;
    closed.triangleOpen = false;
    // Only closing acts; a later True leaves the panel folded.
    // clang-format off
    QTest::newRow("triangle closed stays closed")
        << u"Disclos Triangle :@: False\nDisclos Triangle :@: True\n"_s << closed;
    // clang-format on

    Settings later = absent;
    // "no" is not true, so the later line clears the box that "true" set.
    later.launchLoupe = false;
    later.loupePath = u"Root:b"_s;
    // -99999 saturates to -32768, and readSettings does not clamp the slider to 0 to 100.
    later.slider = -32768;
    // clang-format off
    QTest::newRow("later lines win")
        << u"Lancer Loupe :@: true\nChemin Loupe :@: Root:a\nLancer Loupe :@: no\n"
           u"Chemin Loupe :@: Root:b\nSlider Transp :@: 5\nSlider Transp :@: -99999\n"_s
        << later;
    // clang-format on

    Settings kept = absent;
    kept.imagePath = u"Root:a:"_s;
    // The value starts after the first separator, so the second separator and the leading space
    // are kept, and the first path keeps its trailing colon.
    kept.loupePath = u" :@: x"_s;
    // clang-format off
    QTest::newRow("paths kept as written") << u"Chemin Image Fond :@: Root:a:\nChemin Loupe :@:  :@: x\n"_s
                                           << kept;
    // clang-format on
}

void TestPrefsFormat::readSettings()
{
    QFETCH(QString, text);
    QFETCH(Settings, settings);
    const Settings read = Prefs::readSettings(Prefs::splitLines(text));
    QCOMPARE(read.panelTopLeft, settings.panelTopLeft);
    QCOMPARE(read.triangleOpen, settings.triangleOpen);
    QCOMPARE(read.slider, settings.slider);
    QCOMPARE(read.fullScreen, settings.fullScreen);
    QCOMPARE(read.veilBounds, settings.veilBounds);
    QCOMPARE(read.launchLoupe, settings.launchLoupe);
    QCOMPARE(read.loupePath, settings.loupePath);
    QCOMPARE(read.imagePath, settings.imagePath);
}

// The formatted text must match the example file byte for byte.
void TestPrefsFormat::formatExample()
{
    const QString text = formatFile(exampleSnapshot());
    QCOMPARE(text.toUtf8(), ExampleFile);
}

void TestPrefsFormat::formatKeepsOneLinePerKey_data()
{
    QTest::addColumn<QString>("path");
    // clang-format off
    QTest::newRow("LF in a name") << u"Root:tmp:a\nFenetre Win :@: 0,0"_s;
    QTest::newRow("CR in a name") << u"Root:tmp:a\rSlider Transp :@: 0"_s;
    // clang-format on
}

// A name holding a line break cannot be stored; it must not forge or cut lines.
void TestPrefsFormat::formatKeepsOneLinePerKey()
{
    QFETCH(QString, path);
    Settings s = exampleSnapshot();
    s.loupePath = path;
    s.imagePath = path;
    // A name holding a line break is written as an empty value. The output still parses to exactly
    // one line per key, in Key order, and the first line's value is unchanged.
    const QList<Line> lines = parseLines(Prefs::splitLines(formatFile(s)));
    QCOMPARE(lines.size(), KeyCount);
    for (int i = 0; i < KeyCount; ++i)
        QCOMPARE(lines.at(i).key, Key(i));
    QCOMPARE(lines.at(0).value, u"810,50"_s);
    QCOMPARE(lines.at(6).value, QString());
    QCOMPARE(lines.at(7).value, QString());
}

void TestPrefsFormat::roundTrip_data()
{
    QTest::addColumn<Settings>("snapshot");

    // clang-format off
    QTest::newRow("example") << exampleSnapshot();
    QTest::newRow("nothing read") << Settings();
    // clang-format on

    Settings folded;
    // Places off screen survive because neither formatting nor readSettings checks them; the check
    // happens only at placement.
    folded.panelTopLeft = QPoint(-300, 2000);
    folded.triangleOpen = false;
    folded.slider = 0;
    folded.fullScreen = true;
    folded.veilBounds = VeilBounds{-1920, 38, 32000, 64};
    folded.launchLoupe = true;
    // clang-format off
    QTest::newRow("folded, full screen, no paths") << folded;
    // clang-format on

    Settings names = exampleSnapshot();
    names.slider = 100;
    // The separator inside the name survives, because parsing splits each line at the first
    // separator only.
    names.loupePath = Prefs::pathValue(u"Données:Applications:Loupe :@: ß.app:"_s);
    // Commas in a path are safe because path values are never split into fields.
    names.imagePath = u"Root:home:zoë:画像:,1,2.png"_s;
    // clang-format off
    QTest::newRow("names with separators and non-ASCII") << names;
    // clang-format on

    Settings volume = exampleSnapshot();
    // pathValue keeps the colon of a volume alone, so "Root:" must come back as it was written.
    volume.imagePath = Prefs::pathValue(u"Root:"_s);
    // clang-format off
    QTest::newRow("a volume as the picture folder") << volume;
    // clang-format on
}

// Formats the snapshot, requires exactly one parsed line per key in Key order, then reads it back.
// Fields are compared one by one so a failure names the field, then the whole value with ==.
void TestPrefsFormat::roundTrip()
{
    QFETCH(Settings, snapshot);

    const QStringList lines = Prefs::splitLines(formatFile(snapshot));
    const QList<Line> parsed = parseLines(lines);
    QCOMPARE(parsed.size(), KeyCount);
    for (int i = 0; i < KeyCount; ++i)
        QCOMPARE(parsed.at(i).key, Key(i));

    const Settings back = Prefs::readSettings(lines);
    QCOMPARE(back.panelTopLeft, snapshot.panelTopLeft);
    QCOMPARE(back.triangleOpen, snapshot.triangleOpen);
    QCOMPARE(back.slider, snapshot.slider);
    QCOMPARE(back.fullScreen, snapshot.fullScreen);
    QCOMPARE(back.veilBounds, snapshot.veilBounds);
    QCOMPARE(back.launchLoupe, snapshot.launchLoupe);
    QCOMPARE(back.loupePath, snapshot.loupePath);
    QCOMPARE(back.imagePath, snapshot.imagePath);
    QVERIFY(back == snapshot);
}

QTEST_GUILESS_MAIN(TestPrefsFormat)
#include "tst_prefsformat.moc"
