#include "Files.h"
#include "Sandbox.h"
#include "TestMain.h"

#include "gui/app/MenuBar1.h"
#include "gui/panel/WinMain.h"
#include "core/text/Localisation.h"
#include "core/util/FileTypes.h"
#include "gui/veil/WinTransp.h"

#include <QAction>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSlider>
#include <QToolButton>

using namespace Qt::StringLiterals;
using veiltest::fileBytes;
using veiltest::prefsFile;
using veiltest::writeBytes;

// The veil's background picture: chosen with the panel's picture button, removed with
// Option, kept in the settings and laid in again at the next start. The pictures are made here
// at run time.

namespace {

WinMain &panel() { return veiltest::panel(); }
WinTransp &veil() { return veiltest::veil(); }

// Opaque, and no two neighbours alike, so a shift or a scaling shows.
QImage patternImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (y * 23 + 7) % 256, (x * 5 + y * 3 + 90) % 256));
    return image;
}

// A 60 x 40 point page, white with a black square 20 points wide at (10, 10).
constexpr QSize PdfPage(60, 40);
constexpr QRect PdfSquare(10, 10, 20, 20);

void writePdf(const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(PdfPage), QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    painter.fillRect(QRect(QPoint(0, 0), PdfPage), Qt::white);
    painter.fillRect(PdfSquare, Qt::black);
}

QImage pdfExpected()
{
    QImage image(PdfPage, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(PdfSquare, Qt::black);
    return image;
}

QImage grabVeil()
{
    return veil().grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Empty when the veil shows expected at (0, 0) pixel for pixel, at its own size.
QString pictureProblem(const QImage &shown, const QImage &expected)
{
    const QImage want = expected.convertToFormat(QImage::Format_RGB32);
    if (shown.width() <= want.width() || shown.height() <= want.height())
        return u"veil of %1x%2 too small"_s.arg(shown.width()).arg(shown.height());
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (shown.pixel(x, y) != want.pixel(x, y))
                return u"pixel (%1, %2) is %3, want %4"_s.arg(x)
                    .arg(y)
                    .arg(shown.pixel(x, y), 8, 16)
                    .arg(want.pixel(x, y), 8, 16);
    return {};
}

// The veil's own background, where no picture lies.
QRgb plainVeil(const QImage &shown) { return shown.pixel(shown.width() - 1, shown.height() - 1); }

// A click on the picture button with the chooser answering path (empty: cancelled).
void choose(const QString &path)
{
    if (!path.isEmpty())
        veiltest::fake().fileAnswers.enqueue(path);
    panel().BevButtImgFd()->click();
}

void optionClick()
{
    veiltest::fake().alt = true;
    panel().BevButtImgFd()->click();
    veiltest::fake().alt = false;
}

bool canWrite(const QByteArray &format)
{
    return QImageWriter::supportedImageFormats().contains(format);
}

// Qt reads TGA but does not write it: an uncompressed 24-bit file, rows from the top, with the
// version 2 footer that Qt's reader asks for.
QByteArray tgaBytes(const QImage &image)
{
    QByteArray bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = char(image.width() & 0xff);
    bytes[13] = char(image.width() >> 8);
    bytes[14] = char(image.height() & 0xff);
    bytes[15] = char(image.height() >> 8);
    bytes[16] = 24;
    bytes[17] = 0x20;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            bytes.append(char(qBlue(p))).append(char(qGreen(p))).append(char(qRed(p)));
        }
    bytes.append(QByteArray(8, '\0')).append("TRUEVISION-XFILE.", 17).append('\0');
    return bytes;
}

} // namespace

class TestBackground : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup() { veiltest::resetWindows(); }

    void pictureLaidIn_data();
    void pictureLaidIn();
    void chooser();
    void optionClickRemoves();
    void unreadableFileKeepsPicture_data();
    void unreadableFileKeepsPicture();
    void restart_data();
    void restart();
    void storedPath_data();
    void storedPath();
    void buttonBringsHiddenVeilBack_data();
    void buttonBringsHiddenVeilBack();

private:
    QString at(const QString &relative) const { return m_sandbox.at(relative); }
    // A PNG in its own folder, apart from the Pictures folder.
    QString makePng(const QString &name = u"mockup.png"_s, QSize size = QSize(40, 30));
    veiltest::Sandbox m_sandbox;
};

void TestBackground::init()
{
    m_sandbox.make({u"mockups"_s});
    // No first-start note in the way.
    writeBytes(prefsFile(), "");
}

QString TestBackground::makePng(const QString &name, QSize size)
{
    const QString path = at(u"mockups/"_s + name);
    if (!patternImage(size).save(path, "PNG"))
        return {};
    return path;
}

void TestBackground::pictureLaidIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");  // "pdf": a page made with QPdfWriter; "tga": made here
    QTest::addColumn<QSize>("size");

    QTest::newRow("PNG") << u"mockup.png"_s << QByteArray("png") << QSize(40, 30);
    QTest::newRow("TIFF") << u"mockup.tiff"_s << QByteArray("tiff") << QSize(33, 21);
    QTest::newRow("TGA") << u"mockup.tga"_s << QByteArray("tga") << QSize(17, 45);
    QTest::newRow("JPEG, as decoded") << u"mockup.jpg"_s << QByteArray("jpeg") << QSize(24, 16);
    QTest::newRow("PDF, one point a pixel") << u"mockup.pdf"_s << QByteArray("pdf") << PdfPage;
}

void TestBackground::pictureLaidIn()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    const QString path = at(u"mockups/"_s + name);
    QImage expected;
    if (format == "pdf") {
        writePdf(path);
        expected = pdfExpected();
    } else if (format == "tga") {
        expected = patternImage(size);
        writeBytes(path, tgaBytes(expected));
    } else {
        if (!canWrite(format))
            QSKIP("no writer for this format here");
        expected = patternImage(size);
        QVERIFY(expected.save(path, format.constData()));
        // Lossy formats: what the file holds, as Qt decodes it.
        if (format == "jpeg")
            expected = QImage(path);
    }
    veiltest::startProgram();
    const QRgb plain = plainVeil(grabVeil());

    choose(path);

    const QImage shown = grabVeil();
    const QString problem = pictureProblem(shown, expected);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // Unscaled: the veil's own colour starts right beside and below it.
    QCOMPARE(shown.pixel(size.width(), 0), plain);
    QCOMPARE(shown.pixel(0, size.height()), plain);
    QCOMPARE(panel().ImgFondElt, FileElement(path));
    QVERIFY(veiltest::fake().beeps.isEmpty());
    QVERIFY(veiltest::fake().messages.isEmpty());
}

void TestBackground::chooser()
{
    const QString png = makePng();
    platform::FakePlatform &fake = veiltest::fake();
    struct During {
        bool dialogFlag = false;
        bool drapMenu = true;
        bool anyItemEnabled = true;
    };
    QList<During> during;
    fake.onChooseFile = [&during](const platform::OpenFileRequest &) {
        bool enabled = false;
        for (const char *name : {"FichChoixLoupe", "FichierPrefs", "FichierQuitter", "EditClear"})
            enabled = enabled || veiltest::menuBar().item(QLatin1String(name))->isEnabled();
        during.append({veiltest::app().DrapDlgBox, bool(veiltest::app().DrapMenu), enabled});
    };
    veiltest::startProgram();
    QVERIFY(!veiltest::app().DrapDlgBox);

    choose(png);
    choose(QString());  // cancelled

    QCOMPARE(fake.fileRequests.size(), 2);
    for (const platform::OpenFileRequest &request : fake.fileRequests) {
        QCOMPARE(request.title, Localisation::Txt_SelectImgFond());
        QCOMPARE(request.nameFilters, FileTypes::nameFilters(u"images/pdf"_s));
    }
    const QString filters = fake.fileRequests.first().nameFilters.join(u' ');
    for (const char *pattern : {"*.png", "*.jpg", "*.tif", "*.tiff", "*.tga", "*.pdf"})
        QVERIFY2(filters.contains(QLatin1String(pattern)), pattern);
    // First in the Pictures folder, then where the chosen picture lies.
    QCOMPARE(fake.fileRequests.at(0).startFolder, fake.pictures);
    QCOMPARE(fake.fileRequests.at(1).startFolder, at(u"mockups"_s));

    QCOMPARE(during.size(), 2);
    for (const During &d : during) {
        QVERIFY(d.dialogFlag);
        QVERIFY(!d.drapMenu);
        QVERIFY(!d.anyItemEnabled);
    }
    QVERIFY(!veiltest::app().DrapDlgBox);
    QVERIFY(veiltest::app().DrapMenu);

    // The cancelled chooser changed nothing.
    const QString problem = pictureProblem(grabVeil(), patternImage(QSize(40, 30)));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(panel().ImgFondElt, FileElement(png));
    QVERIFY(fake.beeps.isEmpty());
}

void TestBackground::optionClickRemoves()
{
    const QString png = makePng();
    platform::FakePlatform &fake = veiltest::fake();
    veiltest::startProgram();
    const QRgb plain = plainVeil(grabVeil());

    // Nothing chosen yet: the Pictures folder stays remembered.
    optionClick();
    QCOMPARE(panel().ImgFondElt, FileElement(fake.pictures));

    choose(png);
    QVERIFY(pictureProblem(grabVeil(), patternImage(QSize(40, 30))).isEmpty());
    optionClick();

    QImage shown = grabVeil();
    QCOMPARE(shown.pixel(0, 0), plain);
    QCOMPARE(shown.pixel(39, 29), plain);
    QVERIFY(veil().backdrop().isNull());
    QCOMPARE(panel().ImgFondElt, FileElement(at(u"mockups"_s)));

    optionClick();
    QCOMPARE(panel().ImgFondElt, FileElement(at(u"mockups"_s)));
    QCOMPARE(grabVeil().pixel(0, 0), plain);
    // Option never opens the chooser.
    QCOMPARE(fake.fileRequests.size(), 1);
    QVERIFY(fake.beeps.isEmpty());
    QVERIFY(fake.messages.isEmpty());
}

void TestBackground::unreadableFileKeepsPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("garbage named .png") << u"broken.png"_s << QByteArray("\x13\x37garbage\xff\x00\x42", 12);
    QTest::newRow("empty .png") << u"empty.png"_s << QByteArray("");
    QTest::newRow("PNG cut short") << u"short.png"_s << QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10);
    QTest::newRow("PDF header then garbage") << u"broken.pdf"_s << QByteArray("%PDF-1.4\ngarbage\n");
}

void TestBackground::unreadableFileKeepsPicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString png = makePng();
    const QString bad = at(u"mockups/"_s + name);
    writeBytes(bad, bytes);
    platform::FakePlatform &fake = veiltest::fake();
    veiltest::startProgram();
    choose(png);

    choose(bad);

    QCOMPARE(fake.beeps.size(), 1);
    QVERIFY(fake.messages.isEmpty());
    const QString problem = pictureProblem(grabVeil(), patternImage(QSize(40, 30)));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(panel().ImgFondElt, FileElement(png));
    QVERIFY(!veiltest::app().DrapDlgBox);
}

namespace {
enum class Before { PictureInUse, Removed, FileDeleted };
}

void TestBackground::restart_data()
{
    QTest::addColumn<Before>("before");
    QTest::newRow("picture in use") << Before::PictureInUse;
    QTest::newRow("after a removal") << Before::Removed;
    QTest::newRow("after the file was deleted") << Before::FileDeleted;
}

void TestBackground::restart()
{
    QFETCH(Before, before);
    const QString png = makePng();
    platform::FakePlatform &fake = veiltest::fake();
    veiltest::startProgram();
    const QRgb plain = plainVeil(grabVeil());
    choose(png);
    if (before == Before::Removed)
        optionClick();
    panel().close();
    QCOMPARE(fake.quits, QList<int>{0});

    const QString stored = before == Before::Removed ? at(u"mockups"_s) : png;
    const QStringList lines = QString::fromUtf8(fileBytes(prefsFile())).split(u'\n');
    QVERIFY(lines.contains(u"Chemin Image Fond :@: Root"_s + QString(stored).replace(u'/', u':')));

    if (before == Before::FileDeleted)
        QVERIFY(QFile::remove(png));
    veiltest::resetWindows();
    fake.fileRequests.clear();
    veiltest::startProgram();

    const QImage shown = grabVeil();
    if (before == Before::PictureInUse) {
        const QString problem = pictureProblem(shown, patternImage(QSize(40, 30)));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(panel().ImgFondElt, FileElement(png));
    } else {
        QCOMPARE(shown.pixel(0, 0), plain);
        QVERIFY(veil().backdrop().isNull());
        const QString folder = before == Before::Removed ? at(u"mockups"_s) : fake.pictures;
        QCOMPARE(panel().ImgFondElt, FileElement(folder));
        choose(QString());
        QCOMPARE(fake.fileRequests.size(), 1);
        QCOMPARE(fake.fileRequests.first().startFolder, folder);
    }
    QVERIFY(fake.beeps.isEmpty());
    QVERIFY(fake.messages.isEmpty());
    QVERIFY(fake.alerts.isEmpty());
}

void TestBackground::storedPath_data()
{
    QTest::addColumn<QString>("prefix");  // put before the path's POSIX components joined by ":"
    QTest::addColumn<bool>("found");

    QTest::newRow("full path") << u"Root"_s << true;
    QTest::newRow("volume name in small letters") << u"root"_s << true;
    QTest::newRow("on the application's volume") << QString() << true;
    QTest::newRow("unknown volume") << u"Elsewhere"_s << false;
}

void TestBackground::storedPath()
{
    QFETCH(QString, prefix);
    QFETCH(bool, found);
    const QString png = makePng();
    writeBytes(prefsFile(), (u"Chemin Image Fond :@: "_s + prefix + QString(png).replace(u'/', u':') + u'\n').toUtf8());

    veiltest::startProgram();

    QCOMPARE(panel().ImgFondElt, FileElement(found ? png : veiltest::fake().pictures));
    QCOMPARE(veil().backdrop().isNull(), !found);
    if (found) {
        const QString problem = pictureProblem(grabVeil(), patternImage(QSize(40, 30)));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    QVERIFY(veiltest::fake().beeps.isEmpty());
    QVERIFY(veiltest::fake().messages.isEmpty());
}

void TestBackground::buttonBringsHiddenVeilBack_data()
{
    QTest::addColumn<int>("slider");
    QTest::addColumn<bool>("shown");

    QTest::newRow("slider at 5") << 5 << true;
    QTest::newRow("slider at 4") << 4 << false;
}

void TestBackground::buttonBringsHiddenVeilBack()
{
    QFETCH(int, slider);
    QFETCH(bool, shown);
    platform::FakePlatform &fake = veiltest::fake();
    bool visibleInChooser = !shown;
    int activationsInChooser = -1;
    fake.onChooseFile = [&](const platform::OpenFileRequest &) {
        visibleInChooser = veil().isVisible();
        activationsInChooser = fake.activations;
    };
    veiltest::startProgram();
    // The front button hides the veil, as a user does it.
    QVERIFY(panel().BevButtFront()->isChecked());
    panel().BevButtFront()->click();
    QVERIFY(!veil().isVisible());
    panel().SliderTransp()->setValue(slider);
    QVERIFY(!panel().BevButtFront()->isChecked());
    fake.activations = 0;

    choose(QString());

    QCOMPARE(visibleInChooser, shown);
    QCOMPARE(activationsInChooser, 1);
    QCOMPARE(veil().isVisible(), shown);
}

VEIL_TEST_MAIN(TestBackground)
#include "tst_background.moc"
