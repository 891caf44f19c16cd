// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The status line in both languages and how it is shortened to the loupe's width, measured with
// the font it is painted in; the command line and its texts.

#include "logic/CommandLine.h"
#include "logic/Frame.h"
#include "logic/Settings.h"
#include "logic/Texts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

using namespace loupe;
using Language::Choice;

// Registers Status with Qt's meta-type system so that it can travel through the QTest data columns
// and QFETCH by value, as it does in the forms and fitsTheWidth tables.
Q_DECLARE_METATYPE(loupe::Status)

class TestLoupeTexts : public QObject {
    Q_OBJECT
private slots:
    // QTest runs each slot once per row that the _data slot of the same name adds, and QFETCH gets
    // that row's values by column name.
    void forms_data();
    void forms();
    void fitsTheWidth_data();
    void fitsTheWidth();
    void smallestWindowKeepsColourZoomAndMark_data();
    void smallestWindowKeepsColourZoomAndMark();
    void commandLine_data();
    void commandLine();
};

void TestLoupeTexts::forms_data()
{
    QTest::addColumn<Status>("status");
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("expected");

    // Fields in order: position, optional colour, zoom and frozen. 176, 32, 156 is #B0, #20, #9C
    // in hex, which gives #B0209C. The expected forms run from the longest to the shortest: first
    // the rgb triple goes, then the double spaces, then the position, then the hex.
    const Status colour{QPoint(300, 200), qRgb(176, 32, 156), 8, false};
    // clang-format off
    QTest::newRow("fr") << colour << int(Choice::French)
                        << QStringList{u"300, 200  #B0209C  176, 32, 156  8\u00d7"_qs, u"300, 200  #B0209C  8\u00d7"_qs,
                                       u"300,200 #B0209C 8\u00d7"_qs, u"#B0209C 8\u00d7"_qs, u"8\u00d7"_qs};
    // clang-format on
    Status frozen = colour;
    // The copy differs only in the mark and the zoom, so each form must gain "(figé)" and show 16×
    // where the first row showed 8×.
    frozen.frozen = true;
    frozen.zoom = 16;
    // clang-format off
    QTest::newRow("fr frozen") << frozen << int(Choice::French)
                               << QStringList{u"300, 200  #B0209C  176, 32, 156  16\u00d7  (fig\u00e9)"_qs,
                                              u"300, 200  #B0209C  16\u00d7  (fig\u00e9)"_qs,
                                              u"300,200 #B0209C 16\u00d7 (fig\u00e9)"_qs,
                                              u"#B0209C 16\u00d7 (fig\u00e9)"_qs, u"16\u00d7 (fig\u00e9)"_qs};
    // The same frozen status in English gives the same five forms, with "(frozen)" in place of the
    // French mark.
    QTest::newRow("en frozen") << frozen << int(Choice::English)
                               << QStringList{u"300, 200  #B0209C  176, 32, 156  16\u00d7  (frozen)"_qs,
                                              u"300, 200  #B0209C  16\u00d7  (frozen)"_qs,
                                              u"300,200 #B0209C 16\u00d7 (frozen)"_qs,
                                              u"#B0209C 16\u00d7 (frozen)"_qs, u"16\u00d7 (frozen)"_qs};
    // clang-format on
    // Off every screen there is no colour to give.
    // clang-format off
    QTest::newRow("no colour") << Status{QPoint(-5, 0), std::nullopt, 2, true} << int(Choice::English)
                               << QStringList{u"-5, 0  2\u00d7  (frozen)"_qs, u"-5,0 2\u00d7 (frozen)"_qs,
                                              u"2\u00d7 (frozen)"_qs};
    // clang-format on
}

void TestLoupeTexts::forms()
{
    QFETCH(Status, status);
    QFETCH(int, language);
    QFETCH(QStringList, expected);
    // The comparison is on the whole list, so both the texts and their order from longest to
    // shortest are checked.
    QCOMPARE(statusForms(status, Choice(language)), expected);
}

// Widths just at and just under each form's own width: the form that fits is taken, one pixel
// less gives the next. The fonts of the machine decide the numbers, not the test.
void TestLoupeTexts::fitsTheWidth_data()
{
    QTest::addColumn<Status>("status");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("form"); // index in statusForms()

    // This is the same application font that fitsTheWidth measures with, so the widths taken here
    // match what fitStatus sees.
    const QFontMetrics metrics(QGuiApplication::font());
    // A four-digit position and the frozen mark make every form long enough that the widths
    // between forms differ.
    const Status status{QPoint(1919, 1079), qRgb(26, 43, 60), 8, true};
    for (const Choice language : {Choice::French, Choice::English}) {
        const QStringList forms = statusForms(status, language);
        const char *tag = language == Choice::French ? "fr" : "en";
        // clang-format off
        QTest::addRow("%s wide", tag) << status << int(language) << 4000 << 0;
        // clang-format on
        for (int i = 0; i < forms.size(); ++i) {
            // At exactly w, form i fits. At w - 1, the next shorter form is expected. The last
            // form has nothing shorter, so std::min keeps it: with five forms, under form 4 gives
            // min(5, 4) = 4.
            const int w = metrics.horizontalAdvance(forms[i]);
            // clang-format off
            QTest::addRow("%s at form %d", tag, i) << status << int(language) << w << i;
            QTest::addRow("%s under form %d", tag, i)
                << status << int(language) << w - 1 << std::min(i + 1, int(forms.size()) - 1);
            // clang-format on
        }
        // clang-format off
        QTest::addRow("%s nothing fits", tag) << status << int(language) << 0 << int(forms.size()) - 1;
        // clang-format on
    }
}

void TestLoupeTexts::fitsTheWidth()
{
    QFETCH(Status, status);
    QFETCH(int, language);
    QFETCH(int, width);
    QFETCH(int, form);
    const QFontMetrics metrics(QGuiApplication::font());
    const QStringList forms = statusForms(status, Choice(language));
    // fitStatus is given the room in pixels and must return the first form in statusForms order
    // whose advance fits. A width of 0 falls through to the last form, and 4000 takes form 0.
    const QString fitted = fitStatus(status, Choice(language), metrics, width);
    QCOMPARE(fitted, forms.at(form));
    // The zoom and the frozen mark are never dropped, r, g, b first.
    QVERIFY(fitted.contains(zoomText(8)));
    QVERIFY(fitted.contains(frozenText(Choice(language))));
    // The rgb triple appears only in the longest form, so its presence must match exactly whether
    // form 0 was chosen. The colour is always set in these rows, so the dereference holds.
    QCOMPARE(fitted.contains(rgbText(*status.colour)), form == 0);
}

// The loupe's own widths, down to its smallest window, with long values: whatever is shown fits
// whole, and the colour is never the part that goes.
void TestLoupeTexts::smallestWindowKeepsColourZoomAndMark_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<bool>("rgbShown");
    for (const Choice language : {Choice::French, Choice::English}) {
        const char *tag = language == Choice::French ? "fr" : "en";
        // clang-format off
        QTest::addRow("%s smallest", tag) << int(language) << MinSize.width() << false;
        QTest::addRow("%s 200", tag) << int(language) << 200 << false;
        QTest::addRow("%s default", tag) << int(language) << DefaultSize.width() << false;
        // At 480 pixels wide, the full form with r, g, b must fit even with the longest values.
        QTest::addRow("%s 480", tag) << int(language) << 480 << true;
        // clang-format on
    }
}

void TestLoupeTexts::smallestWindowKeepsColourZoomAndMark()
{
    QFETCH(int, language);
    QFETCH(int, windowWidth);
    QFETCH(bool, rgbShown);
    const QFontMetrics metrics(QGuiApplication::font());
    // A five-digit negative position, the widest hex and triple, and the top zoom make the longest
    // status this test uses.
    const Status status{QPoint(-16384, -16384), qRgb(255, 255, 255), 32, true};
    // statusTextWidth turns a window width into the pixels left for the text. That room, not the
    // window width, is what fitStatus and the check below use.
    const int room = statusTextWidth(windowWidth);
    const QString fitted = fitStatus(status, Choice(language), metrics, room);
    // Whatever form was picked, its measured advance must not exceed the room.
    QVERIFY2(metrics.horizontalAdvance(fitted) <= room, qPrintable(fitted));
    QVERIFY2(fitted.contains(u"#FFFFFF"), qPrintable(fitted));
    QVERIFY(fitted.contains(u"32\u00d7"));
    // The frozen mark must be last, not just present.
    QVERIFY(fitted.endsWith(frozenText(Choice(language))));
    if (rgbShown)
        QVERIFY2(fitted.contains(u"255, 255, 255"), qPrintable(fitted));
}

void TestLoupeTexts::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text"); // the whole text, or its beginning before "..."

    const QString path = QStringLiteral("/usr/bin/veilometer-loupe");
    // Kept as plain ints so the rows can store the language in an int column, which is cast back
    // with Choice(language) in commandLine.
    const int fr = int(Choice::French), en = int(Choice::English);
    // clang-format off
    QTest::newRow("nothing") << QStringList{path} << fr << int(CommandOutcome::Run) << 0 << QString();
    // Qt's own options, including -display with its value, are let through and the program runs.
    QTest::newRow("Qt's options") << QStringList{path, "-platform", "xcb", "-display", ":3", "-reverse"} << en
                                  << int(CommandOutcome::Run) << 0 << QString();
    // The trailing "..." is chopped before comparing, so only "veilometer-loupe 1." must start the
    // text.
    QTest::newRow("version") << QStringList{path, "--version"} << fr << int(CommandOutcome::Print) << 0
                             << QStringLiteral("veilometer-loupe 1....");
    QTest::newRow("help fr") << QStringList{path, "--help"} << fr << int(CommandOutcome::Print) << 0
                             << u"Utilisation : veilometer-loupe [options]\nMontre l'\u00e9cran..."_qs;
    QTest::newRow("help en") << QStringList{path, "-h"} << en << int(CommandOutcome::Print) << 0
                             << u"Usage: veilometer-loupe [options]\nShows the screen..."_qs;
    // Unknown options fail with status 2. The name is quoted without its dashes, inside French
    // guillemets with no-break spaces. The program name in the message is the file-name part of
    // the first argument, as "./loupe" giving "loupe:" in the next row shows.
    QTest::newRow("unknown fr") << QStringList{path, "--bogus"} << fr << int(CommandOutcome::Fail) << 2
                                << u"veilometer-loupe: option inconnue \u00ab\u00a0bogus\u00a0\u00bb.\n"
                                   u"Essayez \u00ab\u00a0veilometer-loupe --help\u00a0\u00bb pour en savoir plus.\n"_qs;
    // clang-format on
    // clang-format off
    QTest::newRow("unknown en") << QStringList{"./loupe", "-x"} << en << int(CommandOutcome::Fail) << 2
                                << u"loupe: unknown option 'x'.\nTry 'loupe --help' for more information.\n"_qs;
    // -display as the last argument has no value after it, so it fails instead of running.
    QTest::newRow("missing value en") << QStringList{path, "-display"} << en << int(CommandOutcome::Fail) << 2
                                      << u"veilometer-loupe: missing value after '-display'.\n..."_qs;
    // A bare argument that is not an option is refused, also with status 2.
    QTest::newRow("stray fr") << QStringList{path, "picture.png"} << fr << int(CommandOutcome::Fail) << 2
                              << u"veilometer-loupe: argument inattendu \u00ab\u00a0picture.png\u00a0\u00bb.\n..."_qs;
    // clang-format on
}

void TestLoupeTexts::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, language);
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QString, text);
    const CommandOutcome outcome = parseCommandLine(arguments, Choice(language));
    QCOMPARE(int(outcome.kind), kind);
    QCOMPARE(outcome.status, status);
    // A trailing "..." in the expected text means a prefix match on the rest.
    if (text.endsWith(u"..."))
        QVERIFY2(outcome.text.startsWith(text.chopped(3)), qPrintable(outcome.text));
    else
        QCOMPARE(outcome.text, text);
    // "--help" does not start with "-h", so only the "-h" row reaches this check, which requires
    // the help to name the settings file.
    if (outcome.kind == CommandOutcome::Print && arguments.size() == 2 && arguments[1].startsWith(u"-h"))
        QVERIFY(outcome.text.contains(SettingsFileName));
}

// QTEST_MAIN builds the GUI application object that QGuiApplication::font() needs, then runs every
// private slot.
QTEST_MAIN(TestLoupeTexts)
#include "tst_loupetexts.moc"
