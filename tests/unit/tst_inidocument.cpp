// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/prefs/IniDocument.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// The display choices' file, read and written without QSettings yet in its format both ways: what
// an earlier version wrote reads the same, and what this one writes reads the same in QSettings.

namespace {
// What QSettings wrote for the four display choices.
const QByteArray Written = "[display]\nunits=points\n\n[shape]\ncolour=cyan\nlabel=false\n\n"
                           "[spacing]\ntolerance=40\n";

// Returns true only when the file opened, was truncated to empty and took every byte; a short
// write counts as failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
} // namespace

class TestIniDocument : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void rewriteKeepsOtherKeys();
    void valuesQSettingsReadBack_data();
    void valuesQSettingsReadBack();
    void readsWhatQSettingsWrites();
};

void TestIniDocument::reads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // null: absent
    // clang-format off
    QTest::newRow("as QSettings wrote it") << Written << u"shape"_s << u"label"_s << u"false"_s;
    QTest::newRow("last section") << Written << u"spacing"_s << u"tolerance"_s << u"40"_s;
    QTest::newRow("spaces around =") << QByteArray("[shape]\n  colour \t=  cyan  \n") << u"shape"_s
                                     << u"colour"_s << u"cyan"_s;
    QTest::newRow("CR LF") << QByteArray("[shape]\r\ncolour=cyan\r\n\r\n[display]\r\nunits=points\r\n")
                           << u"display"_s << u"units"_s << u"points"_s;
    // A line starting with ; or # is a comment, and an unquoted value ends at ; with the spaces
    // before it dropped.
    QTest::newRow("comments and blank lines")
        << QByteArray("; mine\n\n# also mine\n[shape]\n;colour=red\ncolour=cyan ; the one\n") << u"shape"_s
        << u"colour"_s << u"cyan"_s;
    // Quotes keep the spaces inside them. Within quotes, a backslash escapes \" and \\, and ; is
    // plain text.
    QTest::newRow("quoted, spaces kept") << QByteArray("[shape]\ncolour=\" cyan \"\n") << u"shape"_s
                                         << u"colour"_s << u" cyan "_s;
    QTest::newRow("quoted, escapes") << QByteArray("[a]\nk=\"x\\\"y;z\\\\w\"\n") << u"a"_s << u"k"_s
                                     << u"x\"y;z\\w"_s;
    // An empty value reads as empty but not null, which tells it apart from an absent key.
    QTest::newRow("empty value") << QByteArray("[shape]\ncolour=\n") << u"shape"_s << u"colour"_s << u""_s;
    // Sections and keys are matched case-sensitively: Shape and Colour do not answer to shape and
    // colour.
    QTest::newRow("key case as written") << QByteArray("[Shape]\nColour=cyan\n") << u"shape"_s << u"colour"_s
                                         << QString();
    QTest::newRow("other sections around")
        << QByteArray("[window]\nx=3\n[shape]\nborder=2\ncolour=cyan\n[more]\ncolour=red\n") << u"shape"_s
        << u"colour"_s << u"cyan"_s;
    // A section may appear again later, and the later value of the key is the one read.
    QTest::newRow("last of a repeated key")
        << QByteArray("[shape]\ncolour=red\n[display]\nunits=points\n[shape]\ncolour=cyan\n") << u"shape"_s
        << u"colour"_s << u"cyan"_s;
    // Keys before any header are looked up with a null section name.
    QTest::newRow("before any header") << QByteArray("top=1\n[shape]\ncolour=cyan\n") << QString() << u"top"_s
                                       << u"1"_s;
    // A leading UTF-8 byte-order mark is skipped rather than read as part of the header.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[shape]\ncolour=cyan\n") << u"shape"_s
                                     << u"colour"_s << u"cyan"_s;
    QTest::newRow("UTF-8 value") << QByteArray("[a]\nname=caf\xC3\xA9\n") << u"a"_s << u"name"_s << u"café"_s;
    QTest::newRow("absent") << Written << u"shape"_s << u"units"_s << QString();
    QTest::newRow("empty file") << QByteArray() << u"shape"_s << u"colour"_s << QString();
    // clang-format on
}

void TestIniDocument::reads()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const std::optional<Ini::Document> document = Ini::Document::parse(text);
    QVERIFY(document);
    const QString read = document->value(section, key);
    // Checked separately because QString comparison treats null and empty as equal.
    QCOMPARE(read.isNull(), value.isNull());
    QCOMPARE(read, value);
}

void TestIniDocument::refuses_data()
{
    QTest::addColumn<QByteArray>("text");
    // clang-format off
    QTest::newRow("NUL bytes") << QByteArray("[shape]\ncolour=cyan\n\0\0", 22);
    QTest::newRow("not UTF-8") << QByteArray("[shape]\ncolour=\xff\xfe\n");
    QTest::newRow("control character") << QByteArray("\x01\x02 not = an [ini\n");
    QTest::newRow("a line without =") << QByteArray("[shape]\ncolour cyan\n");
    QTest::newRow("no key") << QByteArray("[shape]\n=cyan\n");
    QTest::newRow("header not closed") << QByteArray("[shape\ncolour=cyan\n");
    // Again, the explicit length keeps the embedded NUL bytes in the array.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // clang-format on
}

// Each of these texts must make parse return no document.
void TestIniDocument::refuses()
{
    QFETCH(QByteArray, text);
    QVERIFY(!Ini::Document::parse(text));
}

// The comment line is not written back, x = is written as x=, the quotes around 3, 4 stay, and a
// blank line separates the sections.
void TestIniDocument::rewriteKeepsOtherKeys()
{
    std::optional<Ini::Document> document =
        Ini::Document::parse("; a comment\ntop=1\n[window]\nx = \"3, 4\"\n[shape]\nborder=2\ncolour=red\n");
    QVERIFY(document);
    document->setValue(u"shape"_s, u"colour"_s, u"cyan"_s);
    document->setValue(u"spacing"_s, u"tolerance"_s, u"40"_s);
    // In place, the others as they were written; new keys at the end of a new section.
    QCOMPARE(document->toText(), QByteArray("top=1\n\n[window]\nx=\"3, 4\"\n\n[shape]\nborder=2\ncolour=cyan\n\n"
                                            "[spacing]\ntolerance=40\n"));
    // Reading the written text back must give the unquoted 3, 4 and the new colour.
    const std::optional<Ini::Document> again = Ini::Document::parse(document->toText());
    QVERIFY(again);
    QCOMPARE(again->value(u"window"_s, u"x"_s), u"3, 4"_s);
    QCOMPARE(again->value(u"shape"_s, u"colour"_s), u"cyan"_s);
}

// Values that need quotes or escapes to come back unchanged through both QSettings and parse.
void TestIniDocument::valuesQSettingsReadBack_data()
{
    QTest::addColumn<QString>("value");
    // clang-format off
    QTest::newRow("plain") << u"magenta"_s;
    QTest::newRow("number") << u"255"_s;
    QTest::newRow("empty") << u""_s;
    QTest::newRow("spaces around") << u"  cyan "_s;
    QTest::newRow("semicolon") << u"a;b"_s;
    QTest::newRow("comma") << u"a,b"_s;
    QTest::newRow("quote and backslash") << u"say \"x\\y\""_s;
    QTest::newRow("line break") << u"two\nlines"_s;
    // A leading @ marks a typed value in the INI format of QSettings, so this value must still
    // come back as plain text.
    QTest::newRow("at sign first") << u"@String(x)"_s;
    QTest::newRow("not ASCII") << u"gris clair é"_s;
    // clang-format on
}

// Ours read by QSettings, as the earlier version reads it, and by ourselves.
void TestIniDocument::valuesQSettingsReadBack()
{
    QFETCH(QString, value);
    // Starts empty; setValue adds each section and key that it does not find.
    Ini::Document document;
    document.setValue(u"shape"_s, u"colour"_s, value);
    document.setValue(u"display"_s, u"units"_s, u"points"_s);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"display.conf"_s);
    QVERIFY(writeBytes(path, document.toText()));
    // Reads the file independently, as any program using QSettings would.
    QSettings settings(path, QSettings::IniFormat);
    QCOMPARE(settings.status(), QSettings::NoError);
    QCOMPARE(settings.value(u"shape/colour"_s).toString(), value);
    QCOMPARE(settings.value(u"display/units"_s).toString(), u"points"_s);
    const std::optional<Ini::Document> again = Ini::Document::parse(document.toText());
    QVERIFY(again);
    QCOMPARE(again->value(u"shape"_s, u"colour"_s), value);
}

void TestIniDocument::readsWhatQSettingsWrites()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"display.conf"_s);
    const QStringList values{u"magenta"_s, u"  spaced "_s, u"a;b"_s, u"say \"x\\y\""_s, u"gris é"_s};
    {
        // Scoped so that QSettings is destroyed, which writes its changes to the file, before the
        // file is read below.
        QSettings settings(path, QSettings::IniFormat);
        for (qsizetype i = 0; i < values.size(); ++i)
            settings.setValue(u"shape/k%1"_s.arg(i), values[i]);
        // An int is written here and read back as the text 40.
        settings.setValue(u"spacing/tolerance"_s, 40);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file goes to parse as bytes, so parse must undo however QSettings wrote the
    // spaces, semicolon, quotes, backslash and non-ASCII letter.
    const std::optional<Ini::Document> document = Ini::Document::parse(file.readAll());
    QVERIFY(document);
    for (qsizetype i = 0; i < values.size(); ++i)
        QCOMPARE(document->value(u"shape"_s, u"k%1"_s.arg(i)), values[i]);
    QCOMPARE(document->value(u"spacing"_s, u"tolerance"_s), u"40"_s);
}

// Builds a QCoreApplication without a GUI for QSettings to run under.
QTEST_GUILESS_MAIN(TestIniDocument)
#include "tst_inidocument.moc"
