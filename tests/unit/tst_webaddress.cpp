// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/update/WebAddress.h"

#include <QTest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

class TestWebAddress : public QObject {
    Q_OBJECT

private slots:
    void siteBase_data();
    void siteBase();
    void pages();
    void mailTo_data();
    void mailTo();
};

void TestWebAddress::siteBase_data()
{
    QTest::addColumn<QString>("override");
    QTest::addColumn<QString>("base");
    const QString builtIn = u"https://veilometer.example.org"_s;
    // clang-format off
    QTest::newRow("none") << QString() << builtIn;
    QTest::newRow("https host") << u"https://mirror.example.net"_s << u"https://mirror.example.net"_s;
    QTest::newRow("http loopback with port") << u"http://127.0.0.1:8123"_s << u"http://127.0.0.1:8123"_s;
    QTest::newRow("scheme letter case") << u"HTTP://Mirror.Example.NET"_s << u"http://mirror.example.net"_s;
    QTest::newRow("surrounding spaces") << u"  http://a.example \n"_s << u"http://a.example"_s;
    QTest::newRow("path, query and fragment dropped") << u"https://a.example/x/y?z=1#f"_s << u"https://a.example"_s;
    QTest::newRow("IPv6 loopback") << u"http://[::1]:8080"_s << u"http://[::1]:8080"_s;
    // clang-format on
    // Anything that is not a web address with a host keeps the built-in site.
    // clang-format off
    QTest::newRow("file scheme") << u"file:///etc/passwd"_s << builtIn;
    QTest::newRow("ftp scheme") << u"ftp://a.example"_s << builtIn;
    QTest::newRow("no scheme") << u"a.example"_s << builtIn;
    QTest::newRow("no host") << u"https://"_s << builtIn;
    QTest::newRow("user info") << u"https://user:secret@a.example"_s << builtIn;
    QTest::newRow("not an address") << u"http://a b.example"_s << builtIn;
    // clang-format on
}

void TestWebAddress::siteBase()
{
    QFETCH(QString, override);
    QFETCH(QString, base);
    const QUrl url = WebAddress::siteBase(override, u"https://veilometer.example.org"_s);
    QCOMPARE(url.toString(), base);
    QVERIFY(url.path().isEmpty());
}

void TestWebAddress::pages()
{
    const QUrl base = WebAddress::siteBase(u"http://127.0.0.1:8123"_s, QString());
    QCOMPARE(WebAddress::page(base, WebAddress::VersionFilePath).toString(),
             u"http://127.0.0.1:8123/site/programmes/quillware/Veilometer_V.txt"_s);
    QCOMPARE(WebAddress::page(base, WebAddress::FaqPath).toString(),
             u"http://127.0.0.1:8123/site/programmes/quillware/Veilometer_FAQ.html"_s);
}

void TestWebAddress::mailTo_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QByteArray>("encoded");
    // clang-format off
    QTest::newRow("program's subject")
        << u"author@veilometer.example.org"_s << u"A propos de Veilometer v.1.0.7"_s
        << QByteArray("mailto:author@veilometer.example.org?Subject=A%20propos%20de%20Veilometer%20v.1.0.7");
    QTest::newRow("characters of URL syntax and accents")
        << u"a@b.example"_s << u"x&cc=y?z#w%+ é"_s
        << QByteArray("mailto:a@b.example?Subject=x%26cc%3Dy%3Fz%23w%25%2B%20%C3%A9");
    QTest::newRow("address cannot add a header") << u"a@b.example?cc=c@d.example"_s << u"s"_s
                                                 << QByteArray("mailto:a@b.example%3Fcc%3Dc@d.example?Subject=s");
    // clang-format on
}

void TestWebAddress::mailTo()
{
    QFETCH(QString, address);
    QFETCH(QString, subject);
    QFETCH(QByteArray, encoded);
    const QUrl url = WebAddress::mailTo(address, subject);
    QVERIFY(url.isValid());
    QCOMPARE(url.toEncoded(), encoded);
    // A mail client reads back the same texts.
    QCOMPARE(url.scheme(), u"mailto"_s);
    QCOMPARE(url.path(QUrl::FullyDecoded), address);
    const QUrlQuery query(url);
    QCOMPARE(query.queryItems(QUrl::FullyDecoded), (QList<std::pair<QString, QString>>{{u"Subject"_s, subject}}));
}

QTEST_GUILESS_MAIN(TestWebAddress)
#include "tst_webaddress.moc"
