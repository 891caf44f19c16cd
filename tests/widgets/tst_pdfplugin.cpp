// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Files.h"
#include "TestMain.h"

#include "gui/veil/PictureLoader.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// PDFs are drawn by a plugin that brings QtPdf in only when the first PDF is opened.

namespace {

constexpr QSize Screen(1920, 1080);

bool qtPdfMapped() { return veiltest::fileBytes(u"/proc/self/maps"_s).contains("libQt6Pdf"); }

// A 60 x 40 point page, white with a black square at (10, 10).
QByteArray pdfBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"page.pdf"_s);
    {
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QSizeF(60, 40), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, 60, 40), Qt::white);
        painter.fillRect(QRect(10, 10, 20, 20), Qt::black);
    }
    return veiltest::fileBytes(path);
}

} // namespace

class TestPdfPlugin : public QObject {
    Q_OBJECT

private slots:
    void qtPdfComesWithTheFirstPdf();
    void unreadablePdf_data();
    void unreadablePdf();

private:
    QTemporaryDir dir;
};

void TestPdfPlugin::qtPdfComesWithTheFirstPdf()
{
    veiltest::startProgram();
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::red);
    const QString pngPath = dir.filePath(u"red.png"_s);
    QVERIFY(png.save(pngPath));
    QVERIFY(loadPicture(pngPath, Screen).ok);
    QVERIFY2(!qtPdfMapped(), "QtPdf loaded before any PDF was opened");

    const QString pdfPath = dir.filePath(u"page.pdf"_s);
    veiltest::writeBytes(pdfPath, pdfBytes());
    const LoadedPicture page = loadPicture(pdfPath, Screen);
    QVERIFY(page.ok);
    QCOMPARE(page.image.size(), QSize(60, 40));
    QCOMPARE(page.image.pixel(5, 5), qRgb(255, 255, 255));
    QCOMPARE(page.image.pixel(20, 20), qRgb(0, 0, 0));
    QVERIFY(qtPdfMapped());
    veiltest::resetWindows();
}

void TestPdfPlugin::unreadablePdf_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // clang-format off
    QTest::newRow("header only") << QByteArray("%PDF-1.4\n");
    QTest::newRow("garbage after the header") << QByteArray("%PDF-1.4\n\x01\x02 not a pdf at all\n%%EOF\n");
    QTest::newRow("cut in half") << pdfBytes().left(pdfBytes().size() / 2);
    // clang-format on
}

// The plugin's failures come back as no picture, never as a crash or an empty page taken for
// a picture.
void TestPdfPlugin::unreadablePdf()
{
    QFETCH(QByteArray, bytes);
    const QString path = dir.filePath(u"bad.pdf"_s);
    veiltest::writeBytes(path, bytes);
    const LoadedPicture result = loadPicture(path, Screen);
    QVERIFY(!result.ok);
    QVERIFY(result.image.isNull());
}

VEIL_TEST_MAIN(TestPdfPlugin)
#include "tst_pdfplugin.moc"
