// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Files.h"
#include "PictureFiles.h"
#include "TestMain.h"

#include "gui/veil/PictureLoader.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPdfDocument>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using veiltest::PngColour;
using veiltest::PngLayout;

// A picture is read only as far as it can show: its top-left part up to the largest screen. That
// part must be the very pixels a reading of the whole picture has there.

namespace {

// Differs along both axes and between channels, so a shift, a flip or a swap shows.
quint8 sample(int x, int y, int channel) { return quint8((x * 37 + y * 11 + channel * 71 + x * y) % 256); }

QByteArray pngRow(const PngLayout &layout, int y)
{
    const int width = layout.size.width();
    QByteArray row;
    if (layout.depth < 8) {
        // Packed indices or grey levels, leftmost pixel in the high bits.
        const int perByte = 8 / layout.depth;
        row.fill('\0', (width + perByte - 1) / perByte);
        for (int x = 0; x < width; ++x) {
            const int value = (x / 3 + y / 2 + x * y) % (1 << layout.depth);
            row[x / perByte] = char(quint8(row[x / perByte]) | value << ((perByte - 1 - x % perByte) * layout.depth));
        }
        return row;
    }
    const int channels = veiltest::png_detail::channels(layout.colour);
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < channels; ++c) {
            const bool alpha =
                c == channels - 1 && (layout.colour == PngColour::Rgba || layout.colour == PngColour::GreyAlpha);
            // Alpha from fully clear to opaque, so blending shows too.
            const quint8 value = alpha ? quint8((x * 9 + y * 5) % 256) : sample(x, y, c);
            row += char(value);
            if (layout.depth == 16)
                row += char(quint8(value * 7 + 13)); // a low byte of its own, so that the scaling shows
        }
    return row;
}

QByteArray png(const PngLayout &layout)
{
    return veiltest::pngFile(layout, [&layout](int y) { return pngRow(layout, y); });
}

QImage pattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(sample(x, y, 0), sample(x, y, 1), sample(x, y, 2)));
    return image;
}

QByteArray written(const QImage &image, const QByteArray &format,
                   QImageIOHandler::Transformations orientation = QImageIOHandler::TransformationNone)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (orientation != QImageIOHandler::TransformationNone
        && !writer.supportsOption(QImageIOHandler::ImageTransformation))
        return {};
    writer.setQuality(100);
    writer.setTransformation(orientation);
    if (!writer.write(image))
        return {};
    return buffer.data();
}

// Empty when both hold the same colours, each up to tolerance steps apart.
QString difference(const QImage &shown, const QImage &expected, int tolerance = 0)
{
    // Not premultiplied: Qt premultiplies a 16-bit picture before it drops to 8 bits, which
    // rounds a faint pixel one step apart from the same colour read at 8 bits.
    const QImage a = shown.convertToFormat(QImage::Format_ARGB32);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32);
    if (a.size() != b.size())
        return u"size %1x%2, want %3x%4"_s.arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int off = qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))),
                                 qMax(qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))));
            if (off > tolerance)
                return u"pixel (%1, %2) is %3, want %4"_s.arg(x)
                    .arg(y)
                    .arg(p, 8, 16, QChar(u'0'))
                    .arg(q, 8, 16, QChar(u'0'));
        }
    return {};
}

// Bounds around a picture of this size: narrower, shorter, both, and one it fits in whole.
QList<std::pair<const char *, QSize>> boundsAround(QSize size)
{
    return {{"narrower", QSize(size.width() / 3, size.height() + 5)},
            {"shorter", QSize(size.width() + 5, size.height() / 2)},
            {"both", QSize(size.width() - 1, size.height() - 1)},
            {"whole", size}};
}

// A page with edges along and across the pixel grid: boxes, a slanted band, a curve, text.
QByteArray pageContent(QSize page)
{
    const int w = page.width(), h = page.height();
    return u"1 1 1 rg 0 0 %1 %2 re f\n"
           u"1 0 0 rg 3 %3 1 14 re f\n"
           u"0 0 1 rg 10 10 50 30 re f\n"
           u"0 0.5 0 rg 0 0 m %1 %2 l %4 %2 l h f\n"
           u"0.8 0.2 0.6 rg 80 60 m 80 90 110 110 140 90 c 150 70 120 40 80 60 c f\n"
           u"0 0 0 rg BT /F1 24 Tf 12 %5 Td (Veil 42) Tj ET\n"_s.arg(w)
               .arg(h)
               .arg(h - 17)
               .arg(w - 12)
               .arg(h - 40)
               .toLatin1();
}

} // namespace

class TestPictureLoader : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(m_dir.isValid()); }
    void rasterCorner_data();
    void rasterCorner();
    void pdfCorner_data();
    void pdfCorner();
    void brokenPngBeyondTheShownRows();

private:
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        veiltest::writeBytes(path, bytes);
        return path;
    }
    QTemporaryDir m_dir;
};

void TestPictureLoader::rasterCorner_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("bound");

    struct Picture {
        const char *name;
        const char *suffix;
        QByteArray bytes;
    };
    const QSize size(45, 34);
    QList<Picture> pictures = {
        {"PNG RGB", "png", png({size, PngColour::Rgb})},
        {"PNG RGBA", "png", png({size, PngColour::Rgba})},
        {"PNG grey 1 bit", "png", png({size, PngColour::Grey, 1})},
        {"PNG grey 16 bits", "png", png({size, PngColour::Grey, 16})},
        {"PNG grey and alpha", "png", png({size, PngColour::GreyAlpha})},
        {"PNG RGBA 16 bits", "png", png({size, PngColour::Rgba, 16})},
        {"PNG palette 4 bits, some see-through", "png",
         png({size,
              PngColour::Palette,
              4,
              {qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 128), qRgba(0, 0, 255, 0), qRgba(10, 20, 30, 255),
               qRgba(200, 100, 50, 255), qRgba(1, 2, 3, 77), qRgba(90, 90, 90, 255), qRgba(255, 255, 255, 255),
               qRgba(40, 0, 40, 255), qRgba(0, 40, 40, 255), qRgba(40, 40, 0, 255), qRgba(8, 8, 8, 255),
               qRgba(70, 0, 0, 255), qRgba(0, 70, 0, 255), qRgba(0, 0, 70, 255), qRgba(33, 66, 99, 200)}})},
        {"PNG interlaced RGB, odd size", "png", png({QSize(37, 29), PngColour::Rgb, 8, {}, true})},
        {"PNG interlaced RGBA 16 bits", "png", png({size, PngColour::Rgba, 16, {}, true})},
        {"JPEG", "jpg", written(pattern(QSize(64, 48)), "jpeg")},
        {"TIFF", "tif", written(pattern(size), "tiff")},
        {"BMP", "bmp", written(pattern(size), "bmp")},
        {"TIFF turned a quarter", "tif", written(pattern(size), "tiff", QImageIOHandler::TransformationRotate90)},
        {"TIFF turned three quarters", "tif", written(pattern(size), "tiff", QImageIOHandler::TransformationRotate270)},
        {"TIFF mirrored", "tif", written(pattern(size), "tiff", QImageIOHandler::TransformationMirror)},
        {"TIFF flipped and turned", "tif",
         written(pattern(size), "tiff", QImageIOHandler::TransformationFlipAndRotate90)},
    };
    for (const Picture &picture : pictures) {
        QByteArray bytes = picture.bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, QByteArray(picture.suffix));
        reader.setAutoTransform(true);
        const QSize shown = reader.read().size();
        for (const auto &[boundName, bound] : boundsAround(shown))
            // clang-format off
            QTest::addRow("%s, %s", picture.name, boundName)
                << QString::fromLatin1(picture.suffix) << picture.bytes << bound;
        // clang-format on
    }
}

void TestPictureLoader::rasterCorner()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, bound);
    QVERIFY2(!bytes.isEmpty(), "no writer for this format here");
    const QString path = write(u"picture."_s + suffix, bytes);
    QImageReader whole(path);
    whole.setAutoTransform(true);
    const QImage full = whole.read();
    QVERIFY2(!full.isNull(), qPrintable(whole.errorString()));

    const LoadedPicture picture = loadPicture(path, bound);

    QVERIFY(picture.ok);
    const QString problem = difference(picture.image, full.copy(QRect(QPoint(0, 0), full.size().boundedTo(bound))));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestPictureLoader::pdfCorner_data()
{
    QTest::addColumn<int>("rotate");
    QTest::addColumn<QSize>("bound");

    for (int rotate : {0, 90, 180, 270}) {
        const QSize page = rotate % 180 ? QSize(200, 300) : QSize(300, 200);
        for (const auto &[boundName, bound] : boundsAround(page))
            // clang-format off
            QTest::addRow("turned %d, %s", rotate, boundName) << rotate << bound;
        // clang-format on
    }
}

// QtPdf's own render of the whole page is the reference.
void TestPictureLoader::pdfCorner()
{
    QFETCH(int, rotate);
    QFETCH(QSize, bound);
    const QSize page(300, 200);
    const QString path = write(u"page.pdf"_s, veiltest::onePagePdf(page, pageContent(page), rotate));
    QPdfDocument document;
    QCOMPARE(document.load(path), QPdfDocument::Error::None);
    const QSize rendered = document.pagePointSize(0).toSize();
    const QImage full = document.render(0, rendered);

    const LoadedPicture picture = loadPicture(path, bound);

    QVERIFY(picture.ok);
    QCOMPARE(picture.image.size(), rendered.boundedTo(bound));
    // The rasteriser works the smoothed edges out afresh for a smaller picture: their shades
    // may round a step or two apart. A shift or a scaling changes whole edges.
    const QString problem = difference(picture.image, full.copy(QRect(QPoint(0, 0), rendered.boundedTo(bound))), 2);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// Rows that never show are never read: damage below them goes unnoticed, damage within them is
// a file that cannot be shown.
void TestPictureLoader::brokenPngBeyondTheShownRows()
{
    const PngLayout layout{QSize(40, 400), PngColour::Rgb};
    QByteArray bytes = png(layout);
    const QByteArray idat = "IDAT";
    const qsizetype data = bytes.indexOf(idat) + idat.size();
    const qsizetype end = bytes.indexOf("IEND") - 8; // the chunk's length and type
    // Deflate keeps the rows in order: cutting the stream short loses only the last rows.
    const QByteArray cut = bytes.left(data + (end - data) / 2) + bytes.mid(end);
    const QString path = write(u"cut.png"_s, cut);

    const LoadedPicture top = loadPicture(path, QSize(40, 20));
    QVERIFY(top.ok);
    const QImage expected = QImage::fromData(png({QSize(40, 20), PngColour::Rgb}));
    const QString problem = difference(top.image, expected);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));

    QVERIFY(!loadPicture(path, QSize(40, 399)).ok);
}

VEIL_TEST_MAIN(TestPictureLoader)
#include "tst_pictureloader.moc"
