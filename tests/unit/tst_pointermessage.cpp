// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/PointerMessage.h"

#include <QTest>

using shared::PointerMessage;
// Registers PointerMessage as a metatype so the QTest data columns below can carry it by value.
Q_DECLARE_METATYPE(PointerMessage)

class TestPointerMessage : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void roundTrip_data();
    void roundTrip();
};

// Builds one row per datagram, each with a flag saying whether it must parse and, for valid rows,
// the message it must parse to.
void TestPointerMessage::parse_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<PointerMessage>("expected");
    // Rows that must be rejected still need a value in the expected column, and parse() never
    // reads that value when valid is false.
    const PointerMessage none;
    auto ok = [](const char *name, const char *text, PointerMessage m) {
        QTest::newRow(name) << QByteArray(text) << true << m;
    };
    auto bad = [&none](const char *name, QByteArray text) { QTest::newRow(name) << text << false << none; };

    ok("at", "veilometer-pointer 1 at 120 45", PointerMessage::at({120, 45}));
    ok("zero", "veilometer-pointer 1 at 0 0", PointerMessage::at({0, 0}));
    ok("negative (a screen left of the first)", "veilometer-pointer 1 at -1920 -5", PointerMessage::at({-1920, -5}));
    // The accepted range is the signed 16-bit one, -32768 to 32767; the rows just past these ends
    // further down must be rejected.
    ok("16-bit edges", "veilometer-pointer 1 at -32768 32767", PointerMessage::at({-32768, 32767}));
    ok("away", "veilometer-pointer 1 away", PointerMessage::away());

    // The datagram must match the pattern exactly: a lower-case prefix, version 1, then "at" with
    // two numbers or "away" with nothing after it.
    bad("empty", "");
    bad("another version", "veilometer-pointer 2 at 1 2");
    bad("no version", "veilometer-pointer at 1 2");
    bad("another program", "veilometer-pointers 1 at 1 2");
    bad("magic in capitals", "VEILOMETER-POINTER 1 at 1 2");
    bad("unknown word", "veilometer-pointer 1 over 1 2");
    bad("one coordinate", "veilometer-pointer 1 at 1");
    bad("three coordinates", "veilometer-pointer 1 at 1 2 3");
    bad("away with a position", "veilometer-pointer 1 away 1 2");
    // Out-of-range numbers are rejected, not clamped, and so is a number too large even for int.
    bad("beyond 16 bits", "veilometer-pointer 1 at 32768 0");
    bad("below 16 bits", "veilometer-pointer 1 at 0 -32769");
    bad("far beyond, overflowing int", "veilometer-pointer 1 at 99999999999 0");
    // Each coordinate must be written in its shortest decimal form: no leading zero, no plus sign,
    // no "-0", no hexadecimal and no fraction.
    bad("leading zero", "veilometer-pointer 1 at 007 1");
    bad("minus zero", "veilometer-pointer 1 at -0 1");
    bad("plus sign", "veilometer-pointer 1 at +1 1");
    bad("lone minus", "veilometer-pointer 1 at - 1");
    bad("hexadecimal", "veilometer-pointer 1 at 0x10 1");
    bad("fraction", "veilometer-pointer 1 at 1.5 1");
    // Words must be separated by single ASCII spaces, with nothing before the first word or after
    // the last one.
    bad("doubled space", "veilometer-pointer 1 at  1 2");
    bad("leading space", " veilometer-pointer 1 away");
    bad("trailing newline", "veilometer-pointer 1 away\n");
    bad("tab", "veilometer-pointer 1 at\t1 2");
    // The explicit length of 28 keeps the embedded NUL and the " 2" after it, which a plain C
    // string would cut off.
    bad("NUL inside", QByteArray("veilometer-pointer 1 at 1\0 2", 28));
    // The first 25 bytes form a valid away message, so this datagram of 85 bytes can be rejected
    // only because of its length.
    bad("too long", "veilometer-pointer 1 away" + QByteArray(60, 'x'));
}

void TestPointerMessage::parse()
{
    QFETCH(QByteArray, datagram);
    QFETCH(bool, valid);
    QFETCH(PointerMessage, expected);
    const std::optional<PointerMessage> parsed = shared::parsePointerMessage(datagram);
    QCOMPARE(parsed.has_value(), valid);
    // When parsing succeeds, the two fields are compared one at a time, so a failure shows which
    // field differs.
    if (valid) {
        QCOMPARE(parsed->kind, expected.kind);
        QCOMPARE(parsed->device, expected.device);
    }
}

void TestPointerMessage::roundTrip_data()
{
    QTest::addColumn<PointerMessage>("message");
    QTest::addColumn<QPoint>("read");
    // clang-format off
    QTest::newRow("plain") << PointerMessage::at({3839, 2159}) << QPoint(3839, 2159);
    QTest::newRow("negative") << PointerMessage::at({-7, -32768}) << QPoint(-7, -32768);
    // The encoder holds each coordinate to the 16-bit range, so 70000 and -70000 come back as
    // 32767 and -32768.
    QTest::newRow("held to 16 bits") << PointerMessage::at({70000, -70000}) << QPoint(32767, -32768);
    // An away message reads back with a null QPoint as its device position.
    QTest::newRow("away") << PointerMessage::away() << QPoint();
    // clang-format on
}

void TestPointerMessage::roundTrip()
{
    QFETCH(PointerMessage, message);
    QFETCH(QPoint, read);
    const QByteArray datagram = shared::encodePointerMessage(message);
    // Every encoded datagram must fit within PointerMessageMaxSize.
    QVERIFY(datagram.size() <= shared::PointerMessageMaxSize);
    const std::optional<PointerMessage> parsed = shared::parsePointerMessage(datagram);
    // On failure, the datagram text is shown so the rejected bytes can be seen.
    QVERIFY2(parsed, datagram.constData());
    QCOMPARE(parsed->kind, message.kind);
    QCOMPARE(parsed->device, read);
}

QTEST_GUILESS_MAIN(TestPointerMessage)
#include "tst_pointermessage.moc"
