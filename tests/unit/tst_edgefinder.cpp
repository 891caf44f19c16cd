// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/EdgeFinder.h"
#include "core/veil/Geometry.h"

#include <QImage>
#include <QQueue>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

// The spacing tool's edges must be exact to the pixel: one pixel too many or too few shows as a
// wrong figure in the readouts.

namespace {

// Small pictures drawn as text, one character a pixel.
//   .  the background (120, 130, 140)      #  dark (20, 20, 20)
//   +  an anti-aliased pixel half-way between them: 50, 55 and 60 from the background
//   o  a soft pixel, 15, 10 and 10 from the background
//   ~  one step of blue from the background
//   K  black        W  white
//   0..9  a grey ramp, 150 + 10 * digit: '9' is 240
QRgb colourOf(QChar c)
{
    // Maps each picture character to its colour. An unknown character stops the run through
    // qFatal, so a mistyped picture fails loudly instead of being drawn in a wrong colour.
    switch (c.unicode()) {
    case '.':
        return qRgb(120, 130, 140);
    case '#':
        return qRgb(20, 20, 20);
    case '+':
        return qRgb(70, 75, 80);
    case 'o':
        return qRgb(135, 120, 150);
    case '~':
        return qRgb(120, 130, 141);
    case 'K':
        return qRgb(0, 0, 0);
    case 'W':
        return qRgb(255, 255, 255);
    default:
        if (c.isDigit()) {
            // For example, '0' gives 150 and '9' gives 240, so neighbouring digits are 10 apart in
            // every channel.
            const int v = 150 + 10 * c.digitValue();
            return qRgb(v, v, v);
        }
        qFatal("no colour for '%c'", c.toLatin1());
    }
}

QImage picture(const QStringList &rows, QImage::Format format = QImage::Format_RGB32)
{
    // The list must not be empty, and every row is taken to be as long as the first: the width
    // comes from the first row and the height from the number of rows. The picture is always drawn
    // in RGB32 first.
    QImage img(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, colourOf(rows[y][x]));
    }
    // Any other format is converted from the RGB32 drawing, so every format starts from the same
    // colours as the reference.
    return format == QImage::Format_RGB32 ? img : img.convertToFormat(format);
}

// Mirrors the picture on its main diagonal: pixel (x, y) moves to (y, x), width and height swap,
// and the format is kept.
QImage transposed(const QImage &img)
{
    QImage t(img.height(), img.width(), img.format());
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            t.setPixel(y, x, img.pixel(x, y));
    }
    return t;
}

// The rect and the point are mirrored the same way, so an expected result turns with its picture.
// For example, QRect(1, 2, 3, 4) becomes QRect(2, 1, 4, 3).
QRect transposed(const QRect &r) { return QRect(r.y(), r.x(), r.height(), r.width()); }
QPoint transposed(QPoint p) { return QPoint(p.y(), p.x()); }

// The same pixels in a buffer whose lines are longer than the picture is wide.
struct PaddedPicture {
    // Holds the memory that image reads in place, so it must stay alive as long as image is used.
    std::vector<QRgb> pixels;
    QImage image;
};

PaddedPicture padded(const QImage &img, int extraPixels)
{
    PaddedPicture p;
    // Each line is extraPixels wider than the picture. For example, a width of 11 with 3 extra
    // gives 14 pixels, or 56 bytes, a line.
    const int stride = img.width() + extraPixels;
    // The padding is magenta, far from every colour in the pictures, so any read past a line's end
    // would change the results.
    p.pixels.assign(std::size_t(stride) * std::size_t(img.height()), qRgb(255, 0, 255));
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x)
            p.pixels[std::size_t(y * stride + x)] = img.pixel(x, y);
    }
    // The image wraps the vector's buffer without copying it, with bytes per line set to the
    // stride times four bytes per QRgb, so its lines run longer than its width.
    p.image = QImage(reinterpret_cast<const uchar *>(p.pixels.data()), img.width(), img.height(), qsizetype(stride) * 4,
                     QImage::Format_RGB32);
    return p;
}

// The rule read plainly, pixel by pixel, for the cross-checks.
bool plainSimilar(QRgb a, QRgb b, int tolerance)
{
    // Each channel is held to the tolerance on its own, and alpha is not looked at.
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Reference for spansAt. It walks out from p along its row and along its column, comparing every
// pixel with the start pixel rather than with its neighbour. Each walk stops before the first
// dissimilar pixel or at the picture's edge.
Veil::Spans plainSpans(const QImage &img, QPoint p, int tolerance)
{
    const QRgb start = img.pixel(p);
    const auto similar = [&](int x, int y) { return plainSimilar(img.pixel(x, y), start, tolerance); };
    Veil::Spans s;
    s.start = p;
    // Each loop leaves its bound on the last similar pixel, so left..right and top..bottom are
    // inclusive.
    for (s.left = p.x(); s.left > 0 && similar(s.left - 1, p.y()); --s.left) {
    }
    for (s.right = p.x(); s.right < img.width() - 1 && similar(s.right + 1, p.y()); ++s.right) {
    }
    for (s.top = p.y(); s.top > 0 && similar(p.x(), s.top - 1); --s.top) {
    }
    for (s.bottom = p.y(); s.bottom < img.height() - 1 && similar(p.x(), s.bottom + 1); ++s.bottom) {
    }
    return s;
}

// Reference for regionAt. It is a breadth-first flood fill from p over pixels similar to the start
// pixel, joined only through their four side neighbours. It returns the bounding box of every
// pixel reached.
QRect plainRegion(const QImage &img, QPoint p, int tolerance)
{
    const QRgb start = img.pixel(p);
    // One bit per pixel marks what has been queued. fill(0) is needed because a new QImage's
    // memory is not cleared.
    QImage seen(img.size(), QImage::Format_Mono);
    seen.fill(0);
    QQueue<QPoint> queue;
    queue.enqueue(p);
    // Pixels are marked when they are queued, not when they are taken off, so no pixel enters the
    // queue twice.
    seen.setPixel(p, 1);
    QRect box(p, p);
    while (!queue.isEmpty()) {
        const QPoint q = queue.dequeue();
        // QRect(q, q) is the single pixel q, so each union grows the box to cover every pixel
        // reached.
        box |= QRect(q, q);
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint n = q + d;
            // The bounds check comes first, so pixelIndex and pixel are never read outside the
            // picture.
            if (img.rect().contains(n) && !seen.pixelIndex(n) && plainSimilar(img.pixel(n), start, tolerance)) {
                seen.setPixel(n, 1);
                queue.enqueue(n);
            }
        }
    }
    return box;
}

// A picture of a few colour blocks, some of them within a tolerance of each other.
QImage blocks(QRandomGenerator &random, QSize size)
{
    // The first colour is the background. The second is 5, 2 and 10 from it, so it joins the
    // background at tolerance 12 or 30 but not at 0. The fourth is 20 off in red, so it joins only
    // at 30.
    const QRgb palette[] = {qRgb(120, 130, 140), qRgb(125, 128, 150), qRgb(20, 20, 20),
                            qRgb(140, 130, 140), qRgb(250, 250, 250), qRgb(120, 180, 140)};
    QImage img(size, QImage::Format_RGB32);
    img.fill(palette[0]);
    for (int i = 0; i < 12; ++i) {
        // Left and top always lie inside the picture. Width and height run from 1 to half the
        // side, so a block may run past the right or bottom edge; the loops below clip it.
        const QRect r(random.bounded(size.width()), random.bounded(size.height()),
                      1 + random.bounded(std::max(1, size.width() / 2)),
                      1 + random.bounded(std::max(1, size.height() / 2)));
        const QRgb c = palette[random.bounded(int(std::size(palette)))];
        for (int y = r.top(); y <= std::min(r.bottom(), size.height() - 1); ++y) {
            for (int x = r.left(); x <= std::min(r.right(), size.width() - 1); ++x)
                img.setPixel(x, y, c);
        }
    }
    // Scattered single pixels: one-pixel runs, diagonal neighbours, holes.
    for (int i = 0; i < size.width() * size.height() / 10; ++i)
        img.setPixel(random.bounded(size.width()), random.bounded(size.height()),
                     palette[random.bounded(int(std::size(palette)))]);
    return img;
}

} // namespace

// Data-driven tests: each _data slot fills a table, and the slot of the same name runs once for
// each row, reading it with QFETCH.
class TestEdgeFinder : public QObject {
    Q_OBJECT
private slots:
    void spans_data();
    void spans();
    void eachChannelAgainstTheTolerance_data();
    void eachChannelAgainstTheTolerance();
    void outsideThePicture_data();
    void outsideThePicture();
    void boxReadsAsTheSpans_data();
    void boxReadsAsTheSpans();
    void region_data();
    void region();
    void pictureFormats_data();
    void pictureFormats();
    void agreesWithAPlainSearch();
};

void TestEdgeFinder::spans_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<int>("tolerance");
    // The box of the row span and the column span through p, not the region around p.
    QTest::addColumn<QRect>("box"); // from (left, top) to (right, bottom)

    const QStringList flatBox{"..........", //
                              ".######...", //
                              ".######...", //
                              ".######...", //
                              ".........."};
    // clang-format off
    QTest::newRow("inside a flat box") << flatBox << QPoint(3, 2) << 30 << QRect(QPoint(1, 1), QPoint(6, 3));
    // Starting on the corner still reaches the whole box, because the row and the column run back
    // to its far sides.
    QTest::newRow("on the box's corner pixel") << flatBox << QPoint(6, 3) << 30 << QRect(QPoint(1, 1), QPoint(6, 3));
    QTest::newRow("beside the box, to the picture's edges")
        << flatBox << QPoint(8, 2) << 30 << QRect(QPoint(7, 0), QPoint(9, 4));
    // Row 0 is all background, but the pixel below p is dark, so the column is one pixel high.
    QTest::newRow("above the box") << flatBox << QPoint(3, 0) << 30 << QRect(QPoint(0, 0), QPoint(9, 0));
    // clang-format on

    const QStringList line{"....#....", //
                           "....#....", //
                           "....#...."};
    // clang-format off
    QTest::newRow("on a one-pixel line") << line << QPoint(4, 1) << 30 << QRect(QPoint(4, 0), QPoint(4, 2));
    // The column at x 3 is background from top to bottom, and the row runs left to the picture's
    // edge.
    QTest::newRow("beside a one-pixel line") << line << QPoint(3, 1) << 30 << QRect(QPoint(0, 0), QPoint(3, 2));
    QTest::newRow("in a one-pixel gap") << QStringList{"###.###", "###.###"} << QPoint(3, 0) << 30
                                        << QRect(QPoint(3, 0), QPoint(3, 1));
    // clang-format on

    // Anti-aliased edges: '+' is 50, 55 and 60 from the background, '#' 100, 110 and 120.
    const QStringList soft{"...+##", //
                           "...+##"};
    // clang-format off
    QTest::newRow("anti-aliased edge, default tolerance")
        << soft << QPoint(0, 0) << Veil::DefaultSpacingTolerance << QRect(QPoint(0, 0), QPoint(2, 1));
    // At 59 the blue difference of 60 stops the span before the '+'. At 60 the '+' column joins,
    // and the '#' beyond it, 120 off in blue, stops the span.
    QTest::newRow("anti-aliased edge, one short of its farthest channel")
        << soft << QPoint(0, 0) << 59 << QRect(QPoint(0, 0), QPoint(2, 1));
    QTest::newRow("anti-aliased edge within the tolerance")
        << soft << QPoint(0, 0) << 60 << QRect(QPoint(0, 0), QPoint(3, 1));
    // Seen from '#', the '+' is 50, 55 and 60 away, beyond 30, so only the two dark columns count.
    // At 60 the '+' joins, and the background, 100 or more away, stops the span.
    QTest::newRow("from the dark side") << soft << QPoint(5, 1) << 30 << QRect(QPoint(4, 0), QPoint(5, 1));
    QTest::newRow("dark side, edge within the tolerance")
        << soft << QPoint(5, 1) << 60 << QRect(QPoint(3, 0), QPoint(5, 1));
    // 'o' is at most 15 from the background, so at 30 the soft pixels join both the row and column
    // 1.
    QTest::newRow("soft pixels within the tolerance")
        << QStringList{"#.o.o.#", "#o..o.#"} << QPoint(1, 0) << 30 << QRect(QPoint(1, 0), QPoint(5, 1));
    // clang-format on

    // A soft shadow: each pixel 10 from the next, the start pixel the one that counts.
    const QStringList shadow{"##01234567899999", //
                             "##01234567899999"};
    // clang-format off
    QTest::newRow("shadow, low tolerance") << shadow << QPoint(14, 0) << 5 << QRect(QPoint(11, 0), QPoint(15, 1));
    // Worked example: the start '9' is 240. At 30, the '6' at x 8 is 210 and joins; the '5' at x 7
    // is 200, 40 off, and stops the span.
    QTest::newRow("shadow, default tolerance") << shadow << QPoint(14, 0) << 30 << QRect(QPoint(8, 0), QPoint(15, 1));
    // At 90 the span reaches the '0' at x 2, which is exactly 150.
    QTest::newRow("shadow, high tolerance") << shadow << QPoint(14, 0) << 90 << QRect(QPoint(2, 0), QPoint(15, 1));
    // The start '5' at x 7 is 200, so at 20 the span runs from '3' (180) to '7' (220).
    QTest::newRow("shadow, from its middle") << shadow << QPoint(7, 1) << 20 << QRect(QPoint(5, 0), QPoint(9, 1));
    QTest::newRow("shadow, neighbours within the tolerance")
        << shadow << QPoint(7, 1) << 10 << QRect(QPoint(6, 0), QPoint(8, 1));
    // Each neighbour is 10 off, so a tolerance of 9 leaves the start pixel alone.
    QTest::newRow("shadow, neighbours beyond it") << shadow << QPoint(7, 1) << 9 << QRect(QPoint(7, 0), QPoint(7, 1));
    // clang-format on

    // clang-format off
    QTest::newRow("a 1 x 1 picture") << QStringList{"#"} << QPoint(0, 0) << 30 << QRect(0, 0, 1, 1);
    // Tolerance 0 still takes pixels that are exactly equal.
    QTest::newRow("a flat picture, to every edge")
        << QStringList{".....", ".....", "....."} << QPoint(2, 1) << 0 << QRect(0, 0, 5, 3);
    QTest::newRow("one-pixel-wide picture")
        << QStringList{".", ".", "#", "."} << QPoint(0, 1) << 30 << QRect(QPoint(0, 0), QPoint(0, 1));
    // clang-format on

    // Held to 0..255: a tolerance below zero must not let everything through.
    const QStringList nearly{"~..~", "~..~"};
    // clang-format off
    QTest::newRow("tolerance 0 stops at one step") << nearly << QPoint(1, 0) << 0 << QRect(QPoint(1, 0), QPoint(2, 1));
    // '~' is one step of blue away, so at tolerance 0 the span holds only the two middle columns.
    QTest::newRow("tolerance below 0 is 0") << nearly << QPoint(1, 0) << -40 << QRect(QPoint(1, 0), QPoint(2, 1));
    QTest::newRow("tolerance 1 takes one step") << nearly << QPoint(1, 0) << 1 << QRect(0, 0, 4, 2);
    QTest::newRow("tolerance 255 spans black to white")
        << QStringList{"KKWW", "WWKK"} << QPoint(0, 0) << 255 << QRect(0, 0, 4, 2);
    QTest::newRow("tolerance above 255 is 255")
        << QStringList{"KKWW", "WWKK"} << QPoint(0, 0) << 1000 << QRect(0, 0, 4, 2);
    // Black and white differ by 255 in every channel. At 254 the row stops at x 1 and the column
    // at y 0, because (0, 1) is white.
    QTest::newRow("tolerance 254 stops black at white")
        << QStringList{"KKWW", "WWKK"} << QPoint(0, 0) << 254 << QRect(0, 0, 2, 1);
    // clang-format on
}

void TestEdgeFinder::spans()
{
    QFETCH(QStringList, rows);
    QFETCH(QPoint, p);
    QFETCH(int, tolerance);
    QFETCH(QRect, box);

    const QImage img = picture(rows);
    const std::optional<Veil::Spans> s = Veil::spansAt(img, p, tolerance);
    QVERIFY(s);
    QCOMPARE(s->start, p);
    QCOMPARE(s->box(), box);
    // The horizontal span is one pixel high on p's row and the vertical span one pixel wide on p's
    // column, each as long as the box's side.
    QCOMPARE(s->horizontal(), QRect(box.left(), p.y(), box.width(), 1));
    QCOMPARE(s->vertical(), QRect(p.x(), box.top(), 1, box.height()));

    // Columns are read through the line stride, rows along the line: the picture turned on its
    // diagonal must give the same spans turned.
    const std::optional<Veil::Spans> t = Veil::spansAt(transposed(img), transposed(p), tolerance);
    QVERIFY(t);
    QCOMPARE(t->box(), transposed(box));
}

void TestEdgeFinder::eachChannelAgainstTheTolerance_data()
{
    QTest::addColumn<int>("dr");
    QTest::addColumn<int>("dg");
    QTest::addColumn<int>("db");
    QTest::addColumn<int>("da");
    QTest::addColumn<bool>("similar");

    // The start pixel is (120, 130, 140, 255); the tolerance 30.
    // clang-format off
    QTest::newRow("red +30") << 30 << 0 << 0 << 0 << true;
    QTest::newRow("red +31") << 31 << 0 << 0 << 0 << false;
    QTest::newRow("red -30") << -30 << 0 << 0 << 0 << true;
    QTest::newRow("red -31") << -31 << 0 << 0 << 0 << false;
    QTest::newRow("green +31") << 0 << 31 << 0 << 0 << false;
    QTest::newRow("green -31") << 0 << -31 << 0 << 0 << false;
    QTest::newRow("blue +31") << 0 << 0 << 31 << 0 << false;
    QTest::newRow("blue -31") << 0 << 0 << -31 << 0 << false;
    QTest::newRow("blue -30") << 0 << 0 << -30 << 0 << true;
    // clang-format on
    // Each channel on its own, not their sum or mean.
    // clang-format off
    QTest::newRow("all three 30 off") << 30 << -30 << 30 << 0 << true;
    QTest::newRow("two 30 off, one 31") << 30 << 30 << -31 << 0 << false;
    // Alpha 0 against 255 still counts as similar, so alpha is left out of the comparison.
    QTest::newRow("alpha alone") << 0 << 0 << 0 << -255 << true;
    // clang-format on
}

void TestEdgeFinder::eachChannelAgainstTheTolerance()
{
    QFETCH(int, dr);
    QFETCH(int, dg);
    QFETCH(int, db);
    QFETCH(int, da);
    QFETCH(bool, similar);

    const QRgb start = qRgb(120, 130, 140);
    // ARGB32, so the changed pixel can carry a different alpha.
    QImage img(5, 1, QImage::Format_ARGB32);
    img.fill(start);
    img.setPixel(3, 0, qRgba(120 + dr, 130 + dg, 140 + db, 255 + da));
    // The changed pixel is at x 3. If it counts as similar, the span runs on to the last pixel, x
    // 4; if not, it stops at x 2.
    const int expectedRight = similar ? 4 : 2;

    const std::optional<Veil::Spans> s = Veil::spansAt(img, QPoint(1, 0), 30);
    QVERIFY(s);
    QCOMPARE(s->right, expectedRight);
    // On a one-row picture the region must agree: its box runs from x 0 to the same right end.
    QCOMPARE(Veil::regionAt(img, QPoint(1, 0), 30), QRect(QPoint(0, 0), QPoint(expectedRight, 0)));

    // The transposed picture is 1 x 5 and the start is (0, 1), so the same check runs down a
    // column and reads bottom.
    const std::optional<Veil::Spans> t = Veil::spansAt(transposed(img), QPoint(0, 1), 30);
    QVERIFY(t);
    QCOMPARE(t->bottom, expectedRight);
}

void TestEdgeFinder::outsideThePicture_data()
{
    QTest::addColumn<QImage>("img");
    QTest::addColumn<QPoint>("p");

    const QImage img = picture({"...", "..."});
    // clang-format off
    QTest::newRow("left") << img << QPoint(-1, 0);
    QTest::newRow("right") << img << QPoint(3, 0);
    QTest::newRow("above") << img << QPoint(0, -1);
    QTest::newRow("below") << img << QPoint(2, 2);
    QTest::newRow("far off") << img << QPoint(-40000, 40000);
    QTest::newRow("no picture") << QImage() << QPoint(0, 0);
    // The picture is zero pixels wide but five lines high, so it has no pixels and (0, 0) lies
    // outside it.
    QTest::newRow("empty picture") << QImage(0, 5, QImage::Format_RGB32) << QPoint(0, 0);
    // clang-format on
}

void TestEdgeFinder::outsideThePicture()
{
    QFETCH(QImage, img);
    QFETCH(QPoint, p);

    // A point outside gives no spans and a null rect, not an empty or clipped result.
    QVERIFY(!Veil::spansAt(img, p, 30));
    QVERIFY(Veil::regionAt(img, p, 30).isNull());
}

void TestEdgeFinder::boxReadsAsTheSpans_data()
{
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<QString>("boxSize");

    // clang-format off
    QTest::newRow("inside the box") << QPoint(4, 3) << QStringLiteral("6, 3");
    QTest::newRow("on the one-pixel line") << QPoint(10, 3) << QStringLiteral("1, 6");
    // On row 3 between the box and the line, background fills x 8 and 9, so 2 wide; column 8 is
    // background from top to bottom, so 6 high.
    QTest::newRow("between box and line") << QPoint(8, 3) << QStringLiteral("2, 6");
    QTest::newRow("above the box") << QPoint(0, 0) << QStringLiteral("10, 6");
    // clang-format on
}

void TestEdgeFinder::boxReadsAsTheSpans()
{
    QFETCH(QPoint, p);
    QFETCH(QString, boxSize);

    const QImage img = picture({"..........#..", //
                                "..........#..", //
                                "..######..#..", //
                                "..######..#..", //
                                "..######..#..", //
                                "..........#.."});
    const std::optional<Veil::Spans> s = Veil::spansAt(img, p, 30);
    QVERIFY(s);

    // Each rect made from the spans, drawn as a shape from its first pixel to its last, reads
    // what the spans count.
    const auto shapeSize = [](const QRect &r) {
        ShapeState state;
        // The shape starts at the rect's first pixel and is resized to its last, with both corners
        // inclusive. The readout must therefore count right - left + 1; a box from x 2 to 7 reads
        // 6.
        const qint16 MemX = qint16(r.left()), MemY = qint16(r.top());
        Veil::sizingStep(state, MemX, MemY, PaintRequest::resize(qint16(r.right()), qint16(r.bottom()), {}));
        return Veil::readouts(state).size;
    };
    // The expected strings use the same number format as the readouts.
    const QString w = Veil::formatNumber(s->width()), h = Veil::formatNumber(s->height());
    QCOMPARE(shapeSize(s->box()), boxSize);
    QCOMPARE(shapeSize(s->box()), w + QStringLiteral(", ") + h);
    QCOMPARE(shapeSize(s->horizontal()), w + QStringLiteral(", 1"));
    QCOMPARE(shapeSize(s->vertical()), QStringLiteral("1, ") + h);
}

void TestEdgeFinder::region_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QPoint>("p");
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<QRect>("box");

    const QStringList ell{"..........", //
                          ".##.......", //
                          ".##.......", //
                          ".##.......", //
                          ".######...", //
                          ".######...", //
                          ".........."};
    // clang-format off
    QTest::newRow("L, from its upright") << ell << QPoint(1, 1) << 30 << QRect(QPoint(1, 1), QPoint(6, 5));
    QTest::newRow("L, from its foot") << ell << QPoint(6, 5) << 30 << QRect(QPoint(1, 1), QPoint(6, 5));
    // The background in the hollow joins the rest around the L, so the region is the whole
    // picture.
    QTest::newRow("L, in the bend's hollow") << ell << QPoint(5, 2) << 30 << QRect(0, 0, 10, 7);
    // clang-format on

    // Reached only by going down one arm and up the other.
    const QStringList cup{".....#.", //
                          "#....#.", //
                          "#....#.", //
                          "######."};
    // clang-format off
    QTest::newRow("up the far arm") << cup << QPoint(0, 1) << 30 << QRect(QPoint(0, 0), QPoint(5, 3));
    // From inside the cup, the region spills over the top of the left arm, because (0, 0) is
    // background. The right arm reaches row 0 and walls off column 6, so the box ends at x 4.
    QTest::newRow("inside the cup, not over its rim") << cup << QPoint(2, 1) << 30 << QRect(QPoint(0, 0), QPoint(4, 2));
    // clang-format on

    // A corridor that winds up, left, down and right out of the centre.
    const QStringList spiral{"#######", //
                             "#.....#", //
                             "#.###.#", //
                             "#.#.#.#", //
                             "#.#...#", //
                             "#.#####", //
                             "#......"};
    // clang-format off
    QTest::newRow("spiral, from its centre") << spiral << QPoint(3, 3) << 30 << QRect(QPoint(1, 1), QPoint(6, 6));
    QTest::newRow("spiral, from its mouth") << spiral << QPoint(6, 6) << 30 << QRect(QPoint(1, 1), QPoint(6, 6));
    // clang-format on

    const QStringList corners{"##..", //
                              "##..", //
                              "..##", //
                              "..##"};
    // clang-format off
    QTest::newRow("corners touching are apart") << corners << QPoint(0, 0) << 30 << QRect(0, 0, 2, 2);
    QTest::newRow("the other pair of corners") << corners << QPoint(3, 0) << 30 << QRect(2, 0, 2, 2);
    // clang-format on

    const QStringList ring{".....", //
                           ".###.", //
                           ".#.#.", //
                           ".###.", //
                           "....."};
    // clang-format off
    QTest::newRow("ring") << ring << QPoint(1, 1) << 30 << QRect(1, 1, 3, 3);
    QTest::newRow("hole in the ring") << ring << QPoint(2, 2) << 30 << QRect(2, 2, 1, 1);
    QTest::newRow("around the ring") << ring << QPoint(0, 4) << 30 << QRect(0, 0, 5, 5);
    // From the hole, '#' is 100, 110 and 120 off, all within 120. So the ring joins, and through
    // the ring all of the background.
    QTest::newRow("ring and hole at a high tolerance") << ring << QPoint(2, 2) << 120 << QRect(0, 0, 5, 5);
    // clang-format on

    // Compared with the start pixel, not the neighbour: the ramp stops either side of it.
    const QStringList ramp{"0123456789", //
                           "0123456789"};
    // clang-format off
    QTest::newRow("ramp") << ramp << QPoint(5, 0) << 20 << QRect(QPoint(3, 0), QPoint(7, 1));
    // The start '9' is 240. At 35 the '6' (210) joins and the '5' (200) does not.
    QTest::newRow("ramp at its end") << ramp << QPoint(9, 1) << 35 << QRect(QPoint(6, 0), QPoint(9, 1));
    // clang-format on

    // clang-format off
    QTest::newRow("a 1 x 1 picture") << QStringList{"."} << QPoint(0, 0) << 30 << QRect(0, 0, 1, 1);
    QTest::newRow("a one-pixel line") << QStringList{"..#..", "..#..", "..#.."} << QPoint(2, 2) << 30
                                      << QRect(2, 0, 1, 3);
    QTest::newRow("tolerance below 0 is 0")
        << QStringList{"~~~", "~.~", "~~~"} << QPoint(1, 1) << -1 << QRect(1, 1, 1, 1);
    // clang-format on
}

void TestEdgeFinder::region()
{
    QFETCH(QStringList, rows);
    QFETCH(QPoint, p);
    QFETCH(int, tolerance);
    QFETCH(QRect, box);

    const QImage img = picture(rows);
    QCOMPARE(Veil::regionAt(img, p, tolerance), box);
    // Each region is also checked on the transposed picture, so both rows and columns are read.
    QCOMPARE(Veil::regionAt(transposed(img), transposed(p), tolerance), transposed(box));
}

void TestEdgeFinder::pictureFormats_data()
{
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<bool>("readInPlace");

    // clang-format off
    QTest::newRow("RGB32") << QImage::Format_RGB32 << true;
    QTest::newRow("ARGB32") << QImage::Format_ARGB32 << true;
    QTest::newRow("ARGB32, premultiplied") << QImage::Format_ARGB32_Premultiplied << true;
    QTest::newRow("RGB888") << QImage::Format_RGB888 << false;
    QTest::newRow("RGBA8888") << QImage::Format_RGBA8888 << false;
    QTest::newRow("indexed") << QImage::Format_Indexed8 << false;
    // clang-format on
}

// Every pixel of a picture as a start point: the same spans and regions whatever the format,
// whether it is converted once, on each call or not at all, and whatever its line stride.
void TestEdgeFinder::pictureFormats()
{
    QFETCH(QImage::Format, format);
    QFETCH(bool, readInPlace);

    const QStringList rows{"...+##.....", //
                           "...+##..#..", //
                           "..o+##.###.", //
                           "......#.#..", //
                           "##...#....."};
    const QImage reference = picture(rows);
    const QImage img = picture(rows, format);
    QCOMPARE(img.format(), format);
    // The capture must come back in one of the three 32-bit formats checked below.
    const QImage prepared = Veil::spacingCapture(img);
    QVERIFY(prepared.format() == QImage::Format_RGB32 || prepared.format() == QImage::Format_ARGB32
            || prepared.format() == QImage::Format_ARGB32_Premultiplied);
    // Read in place: no copy at capture time either.
    QCOMPARE(prepared.constBits() == img.constBits(), readInPlace);
    const PaddedPicture wide = padded(reference, 3);

    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QPoint p(x, y);
            // The results from the RGB32 reference are what every other form of the picture must
            // match, at every start pixel.
            const std::optional<Veil::Spans> expected = Veil::spansAt(reference, p, 30);
            const QRect expectedRegion = Veil::regionAt(reference, p, 30);
            // Checked in turn: the picture in its own format, its capture, and the padded copy.
            for (const QImage *i : {&img, &prepared, &wide.image}) {
                QCOMPARE(Veil::spansAt(*i, p, 30), expected);
                QCOMPARE(Veil::regionAt(*i, p, 30), expectedRegion);
            }
        }
    }
}

// Pictures of overlapping blocks and scattered pixels, every pixel a start point, against the
// rule read plainly with QImage::pixel(); odd sizes, so that no line is a whole number of words
// of the mask.
void TestEdgeFinder::agreesWithAPlainSearch()
{
    // A fixed seed makes the pictures the same on every run.
    QRandomGenerator random(20260);
    // 1 x 29 is a single column; 64 x 3 and 130 x 9 are wide and flat.
    for (const QSize size : {QSize(37, 23), QSize(64, 3), QSize(1, 29), QSize(130, 9)}) {
        const QImage img = blocks(random, size);
        // At 0 only equal colours join. At 12 the second palette colour joins the background, and
        // at 30 the fourth joins as well.
        for (const int tolerance : {0, 12, 30}) {
            for (int y = 0; y < size.height(); ++y) {
                for (int x = 0; x < size.width(); ++x) {
                    const QPoint p(x, y);
                    const std::optional<Veil::Spans> s = Veil::spansAt(img, p, tolerance);
                    QVERIFY(s);
                    // Spans must compare with ==, and every field, start included, must match the
                    // plain walk.
                    QCOMPARE(*s, plainSpans(img, p, tolerance));
                    QCOMPARE(Veil::regionAt(img, p, tolerance), plainRegion(img, p, tolerance));
                }
            }
        }
    }
}

// Builds a main that runs every private slot without creating an application object.
QTEST_APPLESS_MAIN(TestEdgeFinder)
#include "tst_edgefinder.moc"
