// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/PicturePart.h"

#include <QImage>
#include <QTest>
#include <QTransform>

// Which part of a picture as stored ends up in the veil's corner once its file's orientation is
// applied, against the orientation carried out on real pixels: mirror, flip, then a quarter
// turn clockwise.

namespace {

using T = QImageIOHandler::Transformation;

// Each pixel names its own place: red x, green y.
QImage places(QSize size)
{
    // Red carries x and green carries y, so every coordinate must stay below 256; the 23 by 14
    // picture used below fits.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(x, y, 0));
    return image;
}

// Mirroring and flipping come first, then the quarter turn, so a combined flag such as
// FlipAndRotate90 is built from the same steps.
QImage oriented(const QImage &stored, QImageIOHandler::Transformations orientation)
{
    QImage image = stored.mirrored(orientation.testFlag(QImageIOHandler::TransformationMirror),
                                   orientation.testFlag(QImageIOHandler::TransformationFlip));
    if (orientation.testFlag(QImageIOHandler::TransformationRotate90))
        image = image.transformed(QTransform().rotate(90));
    return image;
}

} // namespace

class TestPicturePart : public QObject {
    Q_OBJECT

private slots:
    void matchesThePixels_data();
    void matchesThePixels();
    void nothingShows_data();
    void nothingShows();
};

// Every one of the eight orientations is crossed with every one of the six bounds, giving 48 rows.
// The bounds are taken in the orientation the picture is shown in.
void TestPicturePart::matchesThePixels_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("bound");

    const QList<std::pair<const char *, T>> orientations = {{"none", T::TransformationNone},
                                                            {"mirror", T::TransformationMirror},
                                                            {"flip", T::TransformationFlip},
                                                            {"half turn", T::TransformationRotate180},
                                                            {"quarter turn", T::TransformationRotate90},
                                                            {"mirror, quarter turn",
                                                             T::TransformationMirrorAndRotate90},
                                                            {"flip, quarter turn", T::TransformationFlipAndRotate90},
                                                            {"three quarters", T::TransformationRotate270}};
    // The picture is 23 x 14 as stored.
    const QList<std::pair<const char *, QSize>> bounds = {{"fits", QSize(100, 100)},   {"exactly", QSize(23, 23)},
                                                          {"narrower", QSize(5, 100)}, {"shorter", QSize(100, 6)},
                                                          {"both", QSize(9, 4)},       {"one pixel", QSize(1, 1)}};
    for (const auto &[orientationName, orientation] : orientations)
        for (const auto &[boundName, bound] : bounds)
            // clang-format off
            QTest::addRow("%s, %s", orientationName, boundName) << int(orientation) << bound;
    // clang-format on
}

void TestPicturePart::matchesThePixels()
{
    QFETCH(int, orientation);
    QFETCH(QSize, bound);
    // The orientation was stored as an int, so it is turned back into flags here.
    const auto turn = QImageIOHandler::Transformations::fromInt(orientation);
    const QImage stored = places(QSize(23, 14));
    const QImage shown = oriented(stored, turn);
    // The corner is the top-left part of the shown picture, clipped to the bound. For a quarter
    // turn the shown picture is 14 by 23, so a bound of 5 by 100 gives a corner of 5 by 23.
    const QSize corner = shown.size().boundedTo(bound);

    // The part returned is in the stored picture's own coordinates.
    const QRect part = Veil::storedPartShown(stored.size(), turn, bound);

    // The corner holds exactly the stored pixels of part, each once.
    QCOMPARE(qsizetype(part.width()) * part.height(), qsizetype(corner.width()) * corner.height());
    // seen starts as a null rectangle; joining a null rectangle with another yields the other one,
    // so the first pixel sets it.
    QRect seen;
    for (int y = 0; y < corner.height(); ++y)
        for (int x = 0; x < corner.width(); ++x) {
            const QRgb p = shown.pixel(x, y);
            // A pixel's red and green give back its stored x and y.
            seen |= QRect(qRed(p), qGreen(p), 1, 1);
        }
    QCOMPARE(part, seen);
}

// A zero or invalid bound, or an unknown stored size, must leave nothing to show.
void TestPicturePart::nothingShows_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("bound");
    // clang-format off
    QTest::newRow("no screen") << QSize(20, 10) << QSize(0, 0);
    QTest::newRow("no width") << QSize(20, 10) << QSize(0, 500);
    QTest::newRow("unknown bound") << QSize(20, 10) << QSize();
    QTest::newRow("unknown size") << QSize() << QSize(1920, 1080);
    // clang-format on
}

void TestPicturePart::nothingShows()
{
    QFETCH(QSize, stored);
    QFETCH(QSize, bound);
    // 0, 4 and 7 are no change, a quarter turn and three quarters, so both shapes of the shown
    // picture are tried.
    for (int orientation : {0, 4, 7})
        QVERIFY(Veil::storedPartShown(stored, QImageIOHandler::Transformations::fromInt(orientation), bound).isEmpty());
}

QTEST_APPLESS_MAIN(TestPicturePart)
#include "tst_picturepart.moc"
