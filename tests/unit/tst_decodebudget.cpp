// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/picture/DecodeBudget.h"

#include <QTest>
#include <QtEndian>

// A picture's decoding cost told from its header alone, against tiny headers made here: a file
// of a few hundred bytes can claim a size that would take gigabytes or minutes to decode.

using Picture::Verdict;

namespace {

// Writes the low 16 bits of value most significant byte first, the order JPEG uses for segment
// lengths and frame dimensions; a value above 65535 would lose its high bits.
QByteArray big16(int value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian(quint16(value), bytes.data());
    return bytes;
}

// Four bytes, most significant first, as PNG stores chunk lengths, the IHDR width and height, and
// CRCs.
QByteArray big32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The signature and IHDR chunk (its CRC left zero: the check does not read it).
QByteArray pngHead(quint32 width, quint32 height, bool interlaced, int depth = 8, int colour = 2)
{
    // The eight-byte PNG signature, then a chunk of data length 13 typed IHDR. The whole head is
    // 33 bytes, so left(24) keeps the width and height but drops the depth, colour type and
    // interlace bytes.
    QByteArray head("\x89PNG\r\n\x1a\n", 8);
    head += big32(13) + "IHDR" + big32(width) + big32(height);
    // Bit depth, then PNG colour type: the default 2 is truecolour, 3 is palette and 0 is
    // greyscale, as used in the 1-bit rows.
    head += char(depth);
    head += char(colour);
    // Compression and filter methods, both zero.
    head += QByteArray(2, '\0');
    // Interlace method 1 selects Adam7, which the expected verdicts count against the full width ×
    // height rather than against the rows shown.
    head += char(interlaced ? 1 : 0);
    return head + big32(0);
}

// A JPEG marker segment is 0xFF, the marker code, a big-endian length that counts its own two
// bytes, then the body; a 14-byte body gets length 16.
QByteArray segment(quint8 marker, const QByteArray &body)
{
    return QByteArray(1, '\xff') + char(marker) + big16(int(body.size()) + 2) + body;
}

// Sampling as "hv" per component: {0x11} grey, {0x22, 0x11, 0x11} colour 4:2:0.
QByteArray frame(quint8 marker, int width, int height, const QList<int> &sampling)
{
    // Frame header body: 8-bit sample precision, height before width as JPEG orders them, and the
    // component count. Each component then gets an id counting from 1, its sampling byte and
    // quantisation table 0.
    QByteArray body(1, char(8));
    body += big16(height) + big16(width);
    body += char(sampling.size());
    for (int i = 0; i < sampling.size(); ++i) {
        body += char(i + 1);
        body += char(sampling.at(i));
        body += char(0);
    }
    return segment(marker, body);
}

QByteArray scan(int components)
{
    // Start-of-scan body: the number of components this scan carries, each id with table selectors
    // 0, then spectral selection 0 to 63 and zero successive approximation. A count lower than the
    // frame's makes the file multi-scan.
    QByteArray body(1, char(components));
    for (int i = 0; i < components; ++i)
        body += QByteArray(1, char(i + 1)) + char(0);
    return segment(0xda, body + QByteArray("\x00\x3f\x00", 3));
}

const QByteArray Soi("\xff\xd8", 2);
// An APP0 segment carrying the JFIF identifier, placed before the tables and frame so that the
// check has to skip a segment to reach the frame.
const QByteArray Jfif = segment(0xe0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
// A quantisation-table segment (one id byte plus 64 entries) and a Huffman-table segment, both
// with filler contents.
const QByteArray Tables = segment(0xdb, QByteArray(65, '\x01')) + segment(0xc4, QByteArray(29, '\x00'));
const QList<int> Grey{0x11};
const QList<int> Colour444{0x11, 0x11, 0x11};
// Luma is sampled 2×2 and both chroma components 1×1, so each chroma plane holds a quarter of the
// luma samples.
const QList<int> Colour420{0x22, 0x11, 0x11};

// firstScan is the component count of the first scan. When it equals the frame's count, one
// interleaved scan carries everything; when it is lower, more scans must follow.
QByteArray jpegHead(quint8 sof, int width, int height, const QList<int> &sampling, int firstScan)
{
    return Soi + Jfif + Tables + frame(sof, width, height, sampling) + scan(firstScan);
}

// The bound passed as the screen size; its height limits the rows a non-interlaced PNG is expected
// to have read.
constexpr QSize Screen4k(3840, 2160);

} // namespace

class TestDecodeBudget : public QObject {
    Q_OBJECT
private slots:
    void header_data();
    void header();
    void decodedSize_data();
    void decodedSize();
};

void TestDecodeBudget::header_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QSize>("bound");
    QTest::addColumn<Verdict>("verdict");

    // PNG: the pixels of every row read, 10^8 at most.
    // clang-format off
    QTest::newRow("PNG screenshot") << pngHead(3840, 2160, false) << Screen4k << Verdict::Within;
    // Non-interlaced cost fits width × min(height, bound height): 30000 × 2160 = 64,800,000 is
    // within 10^8, though the whole picture is 9 × 10^8.
    QTest::newRow("PNG 30000 square: only the shown rows are read")
        << pngHead(30000, 30000, false, 1, 3) << Screen4k << Verdict::Within;
    // 1,000,000 × 1100 = 1.1 × 10^9 pixel reads, since all 1100 rows are under the 2160-row bound.
    QTest::newRow("PNG 1,000,000 wide") << pngHead(1000000, 1100, false) << Screen4k << Verdict::Over;
    // 1,000,000 × 100 = 10^8 exactly, so the limit is inclusive.
    QTest::newRow("PNG 1,000,000 wide, 100 rows") << pngHead(1000000, 100, false) << Screen4k << Verdict::Within;
    // Only 90 rows count here: 1,000,000 × 90 = 9 × 10^7.
    QTest::newRow("PNG 1,000,000 wide on a short screen: fewer rows read")
        << pngHead(1000000, 1100, false) << QSize(1920, 90) << Verdict::Within;
    QTest::newRow("PNG interlaced screenshot") << pngHead(3840, 2160, true) << Screen4k << Verdict::Within;
    // Interlaced pictures count every row whatever the bound: 10000 × 10000 = 10^8, at the
    // inclusive limit.
    QTest::newRow("PNG interlaced, exactly the budget") << pngHead(10000, 10000, true) << Screen4k << Verdict::Within;
    // 10000 × 10001 = 100,010,000, one row past 10^8.
    QTest::newRow("PNG interlaced, one row over") << pngHead(10000, 10001, true) << Screen4k << Verdict::Over;
    // 9 × 10^8 pixels; a bit depth of 1 and greyscale colour type 0 do not lower the count.
    QTest::newRow("PNG interlaced 30000 square, 1 bit") << pngHead(30000, 30000, true, 1, 0) << Screen4k << Verdict::Over;
    QTest::newRow("PNG interlaced 60000 square") << pngHead(60000, 60000, true) << Screen4k << Verdict::Over;
    // 24 bytes end right after the height field.
    QTest::newRow("PNG cut in its header") << pngHead(64, 64, false).left(24) << Screen4k << Verdict::Unreadable;
    QTest::newRow("PNG signature only") << pngHead(64, 64, false).left(8) << Screen4k << Verdict::Unreadable;
    // The first chunk's type becomes tEXt, so IHDR is not the first chunk.
    QTest::newRow("PNG without IHDR first")
        << pngHead(64, 64, false).replace("IHDR", "tEXt") << Screen4k << Verdict::Unreadable;
    // A zero dimension is refused rather than counted as zero cost.
    QTest::newRow("PNG zero wide") << pngHead(0, 64, false) << Screen4k << Verdict::Unreadable;
    // clang-format on

    // JPEG: a progressive or multi-scan file keeps two bytes a coefficient, 128 MB at most.
    // clang-format off
    QTest::newRow("JPEG baseline 65500 square") << jpegHead(0xc0, 65500, 65500, Colour444, 3) << Screen4k
                                                << Verdict::Within;
    // SOF1 with one grey component in one scan is Within like the baseline row above: a single
    // scan holding every component is not charged for stored coefficients.
    QTest::newRow("JPEG extended 65500 square, grey") << jpegHead(0xc1, 65500, 65500, Grey, 1) << Screen4k
                                                      << Verdict::Within;
    // Three components scanned one at a time: 65500² × 3 coefficients × 2 bytes ≈ 25.7 GB.
    QTest::newRow("JPEG baseline 65500 square, one component a scan")
        << jpegHead(0xc0, 65500, 65500, Colour444, 1) << Screen4k << Verdict::Over;
    // 3000² × 3 × 2 = 54,000,000 bytes, under 128 MB.
    QTest::newRow("JPEG baseline 3000 square, one component a scan")
        << jpegHead(0xc0, 3000, 3000, Colour444, 1) << Screen4k << Verdict::Within;
    // Progressive but small: 64² luma plus two 32² chroma planes come to a few kilobytes.
    QTest::newRow("JPEG progressive 64 square") << jpegHead(0xc2, 64, 64, Colour420, 3) << Screen4k
                                                << Verdict::Within;
    // 8000² × 2 = 128,000,000 bytes, under the 134,217,728 bytes of 128 MB.
    QTest::newRow("JPEG progressive 8000 square, grey") << jpegHead(0xc2, 8000, 8000, Grey, 1) << Screen4k
                                                        << Verdict::Within;
    // 10000² × 2 = 200,000,000 bytes.
    QTest::newRow("JPEG progressive 10000 square, grey") << jpegHead(0xc2, 10000, 10000, Grey, 1) << Screen4k
                                                         << Verdict::Over;
    // 144,000,000 luma plus 2 × 36,000,000 chroma coefficients gives 432,000,000 bytes.
    QTest::newRow("JPEG progressive 12000 square, colour") << jpegHead(0xc2, 12000, 12000, Colour420, 1)
                                                           << Screen4k << Verdict::Over;
    // clang-format on
    // 90 MB with the colour at half resolution, 180 MB at full.
    // clang-format off
    QTest::newRow("JPEG progressive 6000 x 5000, 4:2:0") << jpegHead(0xc2, 6000, 5000, Colour420, 1) << Screen4k
                                                         << Verdict::Within;
    // 6000 × 5000 is 30,000,000 luma coefficients. At 4:2:0 each chroma plane adds 7,500,000, for
    // 45,000,000 in all; at 4:4:4 each adds 30,000,000, for 90,000,000.
    QTest::newRow("JPEG progressive 6000 x 5000, 4:4:4") << jpegHead(0xc2, 6000, 5000, Colour444, 1) << Screen4k
                                                         << Verdict::Over;
    // Marker 0xca is the progressive arithmetic-coded frame. 32000² × 2 = 2,048,000,000 bytes, so
    // it has to be recognised just like 0xc2.
    QTest::newRow("JPEG progressive, arithmetic coding") << jpegHead(0xca, 32000, 32000, Grey, 1) << Screen4k
                                                         << Verdict::Over;
    // There is no JFIF here. The two 60000-byte bodies are filled with 0xff and 0xd8, bytes that
    // look like marker starts, so reaching the frame means skipping by each segment's length.
    QTest::newRow("JPEG progressive behind 60 KB of metadata")
        << Soi + segment(0xe1, QByteArray(60000, '\xff')) + segment(0xe2, QByteArray(60000, '\xd8')) + Tables
               + frame(0xc2, 32000, 32000, Grey) + scan(1)
        << Screen4k << Verdict::Over;
    // clang-format on
    // clang-format off
    QTest::newRow("JPEG progressive after fill bytes and stray bytes")
        << Soi + Jfif + QByteArray("\x12\x34\xff\xff\xff", 5) + frame(0xc2, 32000, 32000, Grey).mid(1) + scan(1)
        << Screen4k << Verdict::Over;
    // No scan follows the frame, so the scan layout is unknown. The expected Over shows the worst
    // case is charged, 65500² × 3 × 2 bytes, although the same frame followed by a full first scan
    // was Within.
    QTest::newRow("JPEG cut before the first scan, large") << Soi + Jfif + frame(0xc0, 65500, 65500, Colour444)
                                                           << Screen4k << Verdict::Over;
    // Even the worst case is small: 640 × 480 × 3 × 2 = 1,843,200 bytes.
    QTest::newRow("JPEG cut before the first scan, small") << Soi + Jfif + frame(0xc0, 640, 480, Colour444)
                                                           << Screen4k << Verdict::Within;
    // Ten bytes end four bytes into the APP0 body.
    QTest::newRow("JPEG cut in its metadata") << (Soi + Jfif).left(10) << Screen4k << Verdict::Unreadable;
    // Eight bytes of the frame segment: marker, length, precision, height and only one byte of the
    // width.
    QTest::newRow("JPEG cut in its frame header")
        << Soi + Jfif + frame(0xc2, 32000, 32000, Grey).left(8) << Screen4k << Verdict::Unreadable;
    // 0xff 0xd9 is the end-of-image marker, reached here with no frame seen.
    QTest::newRow("JPEG ended before any frame") << Soi + Jfif + QByteArray("\xff\xd9", 2) << Screen4k
                                                 << Verdict::Unreadable;
    // A scan is refused when no frame came before it.
    QTest::newRow("JPEG scan before any frame") << Soi + Jfif + scan(1) << Screen4k << Verdict::Unreadable;
    // 0x01 means horizontal factor 0 and vertical factor 1; a zero factor leaves the planes
    // without a size.
    QTest::newRow("JPEG sampling factor 0") << jpegHead(0xc2, 32000, 32000, {0x01}, 1) << Screen4k
                                            << Verdict::Unreadable;
    // clang-format on

    // GIF: the canvas of the logical screen, four bytes a pixel.
    // clang-format off
    QTest::newRow("GIF 64 square") << QByteArray("GIF89a\x40\x00\x40\x00\xf7\x00\x00", 13) << Screen4k
                                   << Verdict::Within;
    // GIF stores width and height little-endian: 65535² × 4 bytes ≈ 17.2 GB.
    QTest::newRow("GIF 65535 square") << QByteArray("GIF89a\xff\xff\xff\xff\xf7\x00\x00", 13) << Screen4k
                                      << Verdict::Over;
    // 0x1f40 = 8000 and 0x1770 = 6000, so 48,000,000 × 4 = 192,000,000 bytes, over 128 MB.
    QTest::newRow("GIF87a 8000 x 6000") << QByteArray("GIF87a\x40\x1f\x70\x17\xf7\x00\x00", 13) << Screen4k
                                        << Verdict::Over;
    // The height has only one of its two bytes.
    QTest::newRow("GIF cut in its screen size") << QByteArray("GIF89a\x40\x00\x40", 9) << Screen4k
                                                << Verdict::Unreadable;
    // clang-format on

    // The rest is checked on the size its reader tells.
    // clang-format off
    QTest::newRow("BMP") << QByteArray("BM\x36\x00\x0c\x00\x00\x00\x00\x00", 10) << Screen4k << Verdict::Within;
    // clang-format on
}

void TestDecodeBudget::header()
{
    QFETCH(QByteArray, head);
    QFETCH(QSize, bound);
    QFETCH(Verdict, verdict);
    QCOMPARE(Picture::checkHeader(head, bound), verdict);
}

// The budget is 2^27 = 134,217,728 bytes at four bytes a pixel.
void TestDecodeBudget::decodedSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Verdict>("verdict");

    // clang-format off
    QTest::newRow("unknown") << QSize() << Verdict::Within;
    // 5792² × 4 = 134,189,056 bytes, which is not above 2^27.
    QTest::newRow("just within 128 MB") << QSize(5792, 5792) << Verdict::Within;
    // 5793² × 4 = 134,235,396 bytes.
    QTest::newRow("just over") << QSize(5793, 5793) << Verdict::Over;
    // (2 × 10^9)² × 4 = 1.6 × 10^19 bytes, beyond qint64's range, so the product must not wrap to
    // a small or negative value.
    QTest::newRow("far over, no overflow") << QSize(2000000000, 2000000000) << Verdict::Over;
    // clang-format on
}

void TestDecodeBudget::decodedSize()
{
    QFETCH(QSize, size);
    QFETCH(Verdict, verdict);
    QCOMPARE(Picture::checkDecodedSize(size), verdict);
}

// Builds main without creating an application object.
QTEST_APPLESS_MAIN(TestDecodeBudget)
#include "tst_decodebudget.moc"
