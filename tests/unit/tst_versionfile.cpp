// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/update/VersionFile.h"

#include <QTest>

using namespace VersionFile;
using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(VersionFile::Outcome)

namespace {

const QString Own = u"v.1.0.7"_s;
const QByteArray Head = "Release Notes for Veilometer\nhttp://example.org/download.html\n";

} // namespace

class TestVersionFile : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void sameVersion_data();
    void sameVersion();
    void connectionError();
    void ownVersionIsTheLabelText();
};

void TestVersionFile::parse_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("line3");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("explanation");

    const auto up = Outcome::UpToDate;
    const auto fresh = Outcome::NewVersion;
    const auto cannot = Outcome::CannotCheck;

    // clang-format off
    QTest::newRow("up to date") << Head + "v.1.0.7\n- faster\n" << Own << u"- faster"_s << true << up
                                << Own;
    QTest::newRow("lower-case header and version")
        << QByteArray("release notes\nhttp://example.org/\nV.1.0.7\n") << u"V.1.0.7"_s << QString()
        << true << up << u"V.1.0.7"_s;
    QTest::newRow("upper-case address scheme")
        << QByteArray("RELEASE NOTES\nHTTP://EXAMPLE.ORG/\nv.1.0.7\n") << Own << QString() << true << up
        << Own;
    QTest::newRow("header longer than its first 13 characters")
        << QByteArray("Release Notesxyz\nhttp://a\nv.1.0.7") << Own << QString() << true << up << Own;
    QTest::newRow("header one character short")
        << QByteArray("Release Note\nhttp://a\nv.1.0.7\n") << Own << QString() << false << cannot
        << QString();
    QTest::newRow("header after a space") << QByteArray(" Release Notes\nhttp://a\nv.1.0.7\n") << Own
                                          << QString() << false << cannot << QString();
    QTest::newRow("https download line") << QByteArray("Release Notes\nhttps://example.org/\nv.1.0.8\n")
                                         << u"v.1.0.8"_s << QString() << true << fresh << u"v.1.0.8\n"_s;
    QTest::newRow("other scheme download line") << QByteArray("Release Notes\nftp://example.org/\nv.1.0.8\n")
                                                << u"v.1.0.8"_s << QString() << false << cannot << QString();
    QTest::newRow("scheme-relative download line") << QByteArray("Release Notes\n//example.org/\nv.1.0.8\n")
                                                   << u"v.1.0.8"_s << QString() << false << cannot << QString();
    QTest::newRow("version without v.") << Head + "1.0.7\n" << u"1.0.7"_s << QString() << false << cannot
                                        << QString();
    QTest::newRow("older version is announced")
        << Head + "v.1.0.6\nOld notes\n" << u"v.1.0.6"_s << u"Old notes"_s << true << fresh
        << u"v.1.0.6\nOld notes"_s;
    QTest::newRow("trailing space is another version")
        << Head + "v.1.0.7 \n" << u"v.1.0.7 "_s << QString() << true << fresh << u"v.1.0.7 \n"_s;
    QTest::newRow("bare v.") << Head + "v.\n" << u"v."_s << QString() << true << fresh << u"v.\n"_s;
    QTest::newRow("no notes: explanation ends with the break after line 3")
        << Head + "v.1.0.8\n" << u"v.1.0.8"_s << QString() << true << fresh << u"v.1.0.8\n"_s;
    QTest::newRow("no line break after line 3") << Head + "v.1.0.8" << u"v.1.0.8"_s << QString() << true
                                                << fresh << u"v.1.0.8\n"_s;
    QTest::newRow("trailing breaks removed, inner and leading kept")
        << Head + "v.1.0.8\n\n\n- one\n\n- two\n\n\n\n" << u"v.1.0.8"_s << u"\n\n- one\n\n- two"_s << true
        << fresh << u"v.1.0.8\n\n\n- one\n\n- two"_s;
    QTest::newRow("whole file read without Older versions")
        << Head + "v.1.0.8\na\nb\nc" << u"v.1.0.8"_s << u"a\nb\nc"_s << true << fresh
        << u"v.1.0.8\na\nb\nc"_s;
    QTest::newRow("cut at the first Older versions")
        << Head + "v.1.0.8\nnew\n\nOlder versions\nv.1.0.7\nOlder versions\n" << u"v.1.0.8"_s
        << u"new"_s << true << fresh << u"v.1.0.8\nnew"_s;
    QTest::newRow("cut inside a line") << Head + "v.1.0.8\nnew; Older versions below" << u"v.1.0.8"_s
                                       << u"new; "_s << true << fresh << u"v.1.0.8\nnew; "_s;
    QTest::newRow("marker in other letter case")
        << Head + "v.1.0.8\nnew\nOLDER VERSIONS\nv.1.0.7\n" << u"v.1.0.8"_s << u"new"_s << true << fresh
        << u"v.1.0.8\nnew"_s;
    QTest::newRow("cut within line 3") << Head + "v.1.0.8Older versions\nx\n" << u"v.1.0.8"_s << QString()
                                       << true << fresh << u"v.1.0.8\n"_s;
    QTest::newRow("begins with Older versions")
        << QByteArray("Older versions\nRelease Notes\nhttp://a\nv.1.0.8\n") << QString() << QString()
        << false << cannot << QString();
    QTest::newRow("empty body") << QByteArray() << QString() << QString() << false << cannot << QString();
    QTest::newRow("only line breaks") << QByteArray("\n\n\n\n\n") << QString() << QString() << false
                                      << cannot << QString();
    QTest::newRow("two lines only") << QByteArray("Release Notes\nhttp://a") << QString() << QString()
                                    << false << cannot << QString();
    QTest::newRow("error page")
        << QByteArray("<!DOCTYPE html>\n<html><head><title>404 Not Found</title></head>\n<body>Not "
                      "Found</body></html>\n")
        << u"<body>Not Found</body></html>"_s << QString() << false << cannot << QString();
    // clang-format on
    // clang-format off
    QTest::newRow("CR LF") << QByteArray("Release Notes\r\nhttp://a\r\nv.1.0.8\r\none\r\n\r\ntwo\r\n\r\n")
                           << u"v.1.0.8"_s << u"one\n\ntwo"_s << true << fresh << u"v.1.0.8\none\n\ntwo"_s;
    QTest::newRow("CR") << QByteArray("Release Notes\rhttp://a\rv.1.0.8\rone\r\rtwo\r") << u"v.1.0.8"_s
                        << u"one\n\ntwo"_s << true << fresh << u"v.1.0.8\none\n\ntwo"_s;
    QTest::newRow("mixed, CR then CR LF is two breaks")
        << QByteArray("Release Notes\rhttp://a\nv.1.0.8\r\r\none\n\rtwo") << u"v.1.0.8"_s
        << u"\none\n\ntwo"_s << true << fresh << u"v.1.0.8\n\none\n\ntwo"_s;
    QTest::newRow("up to date with CR LF") << QByteArray("Release Notes\r\nhttp://a\r\nv.1.0.7\r\n") << Own
                                           << QString() << true << up << Own;
    QTest::newRow("invalid UTF-8 in the notes")
        << Head + "v.1.0.8\nna\xff\xfeve\n" << u"v.1.0.8"_s << u"na\ufffd\ufffdve"_s << true << fresh
        << u"v.1.0.8\nna\ufffd\ufffdve"_s;
    QTest::newRow("invalid UTF-8 in the version")
        << Head + "v.1.0.7\xc3\n" << u"v.1.0.7\ufffd"_s << QString() << true << fresh << u"v.1.0.7\ufffd\n"_s;
    QTest::newRow("cut sequence at the end")
        << Head + "v.1.0.8\nnotes \xe2\x82" << u"v.1.0.8"_s << u"notes \ufffd\ufffd"_s << true << fresh
        << u"v.1.0.8\nnotes \ufffd\ufffd"_s;
    QTest::newRow("non-ASCII notes")
        << Head + "v.1.0.8\nR\xc3\xa9glage \xe2\x80\x94 \xf0\x9f\x93\x8f\n" << u"v.1.0.8"_s
        << u"Réglage — 📏"_s << true << fresh << u"v.1.0.8\nRéglage — 📏"_s;
    QTest::newRow("byte-order mark") << "\xef\xbb\xbf" + Head + "v.1.0.7\n" << Own << QString() << true
                                     << up << Own;
    QTest::newRow("NUL bytes stay text") << Head + QByteArray("v.1.0.8\na\0b\n", 12) << u"v.1.0.8"_s
                                         << u"a\u0000b"_s << true << fresh << u"v.1.0.8\na\u0000b"_s;
    // clang-format on
}

void TestVersionFile::parse()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, line3);
    QFETCH(QString, notes);
    QFETCH(bool, wellFormed);
    QFETCH(Outcome, outcome);
    QFETCH(QString, explanation);

    const VersionInfo info = VersionFile::parse(body);
    QCOMPARE(info.line3, line3);
    QCOMPARE(info.notes, notes);
    QCOMPARE(info.wellFormed, wellFormed);

    const Report report = reportReply(info, Own);
    QCOMPARE(report.outcome, outcome);
    QCOMPARE(report.explanation, explanation);
    QCOMPARE(report.beep, outcome == Outcome::CannotCheck);
    QCOMPARE(report.downloadAddress, outcome == Outcome::NewVersion ? info.line2 : QString());
}

void TestVersionFile::sameVersion_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("same");
    // clang-format off
    QTest::newRow("equal") << u"v.1.0.7"_s << true;
    QTest::newRow("letter case") << u"V.1.0.7"_s << true;
    QTest::newRow("older") << u"v.1.0.6"_s << false;
    QTest::newRow("newer") << u"v.1.0.8"_s << false;
    QTest::newRow("trailing space") << u"v.1.0.7 "_s << false;
    QTest::newRow("leading space") << u" v.1.0.7"_s << false;
    QTest::newRow("longer") << u"v.1.0.70"_s << false;
    QTest::newRow("prefix") << u"v.1.0"_s << false;
    QTest::newRow("empty") << QString() << false;
    // clang-format on
}

void TestVersionFile::sameVersion()
{
    QFETCH(QString, line);
    QFETCH(bool, same);
    QCOMPARE(isSameVersion(line, Own), same);
}

void TestVersionFile::connectionError()
{
    const Report report = reportConnectionError(103);
    QCOMPARE(report.outcome, Outcome::CannotCheck);
    QVERIFY(report.beep);
    QCOMPARE(report.explanation, u"Server Error 103"_s);
    QVERIFY(report.downloadAddress.isEmpty());
}

// The check compares with the text that the version label shows.
void TestVersionFile::ownVersionIsTheLabelText()
{
    const QByteArray body = Head + Version::text().toUtf8() + '\n';
    QCOMPARE(reportReply(VersionFile::parse(body)).outcome, Outcome::UpToDate);
    QCOMPARE(reportReply(VersionFile::parse(Head + "v.0.0.0\n")).outcome, Outcome::NewVersion);
}

QTEST_GUILESS_MAIN(TestVersionFile)
#include "tst_versionfile.moc"
