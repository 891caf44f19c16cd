// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Files.h"
#include "PictureFiles.h"
#include "PictureWait.h"
#include "Sandbox.h"
#include "TestMain.h"
#include "VeilInput.h"

#include "gui/app/MenuBar1.h"
#include "gui/panel/WinMain.h"
#include "core/text/Localisation.h"
#include "core/util/FileTypes.h"
#include "gui/veil/WinTransp.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QSlider>
#include <QThreadPool>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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
    // The picture's own pixels show on an opaque sheet; the sheet's alpha has tests of its own.
    if (veil().sheetOpacity() != 1.0)
        veil().TranspWin(100);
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

// A click on the picture button with the chooser answering path (empty: cancelled), and the
// picture's decoding over.
void choose(const QString &path)
{
    if (!path.isEmpty())
        veiltest::fake().fileAnswers.enqueue(path);
    panel().BevButtImgFd()->click();
    QVERIFY(veiltest::waitForPicture());
}

// The program started, and the picture of its settings decoded.
void startAndWait()
{
    veiltest::startProgram();
    QVERIFY(veiltest::waitForPicture());
}

void optionClick()
{
    veiltest::fake().alt = true;
    panel().BevButtImgFd()->click();
    veiltest::fake().alt = false;
}

bool canWrite(const QByteArray &format) { return QImageWriter::supportedImageFormats().contains(format); }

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

// Far larger than any screen, a few hundred kilobytes on disk. Only the top-left corner can show:
// a pattern there, and a line down the last column that the screen shows (the double's largest
// screen is 1920 x 1080).
constexpr int Huge = 30000;
constexpr QSize Corner(96, 64);
// Channels that a PDF's fractions of one give back exactly.
constexpr QRgb Ground = qRgb(51, 102, 204);
constexpr QRgb Mark = qRgb(255, 153, 0);

bool markedInHuge(int x, int y)
{
    return x == 1919 || (x < Corner.width() && y < Corner.height() && (x / 3 + y / 5) % 2);
}

// Two colours, one bit a pixel: 110 MB of rows before compression.
QByteArray hugePng()
{
    const veiltest::PngLayout layout{QSize(Huge, Huge), veiltest::PngColour::Palette, 1, {Ground, Mark}};
    const QByteArray plain = [] {
        QByteArray row(Huge / 8, '\0');
        row[1919 / 8] = char(0x80 >> (1919 % 8));
        return row;
    }();
    return veiltest::pngFile(layout, [&plain](int y) {
        if (y >= Corner.height())
            return plain;
        QByteArray row = plain;
        for (int x = 0; x < Corner.width(); ++x)
            if (markedInHuge(x, y))
                row[x / 8] = char(quint8(row[x / 8]) | 0x80 >> (x % 8));
        return row;
    });
}

// The same picture as a page: the marks are boxes one point a side.
QByteArray hugePdf()
{
    auto colour = [](QRgb c) {
        return QByteArray::number(qRed(c) / 255.0) + ' ' + QByteArray::number(qGreen(c) / 255.0) + ' '
               + QByteArray::number(qBlue(c) / 255.0) + " rg\n";
    };
    const QByteArray huge = QByteArray::number(Huge);
    QByteArray content = colour(Ground) + "0 0 " + huge + ' ' + huge + " re f\n";
    content += colour(Mark) + "1919 0 1 " + huge + " re f\n";
    for (int y = 0; y < Corner.height(); ++y)
        for (int x = 0; x < Corner.width(); ++x)
            if (markedInHuge(x, y))
                content += QByteArray::number(x) + ' ' + QByteArray::number(Huge - 1 - y) + " 1 1 re\n";
    content += "f\n";
    return veiltest::onePagePdf(QSizeF(Huge, Huge), content);
}

// Keeps a test from hanging for good on a FIFO opened to wait for a writer: after a while it
// opens the FIFO for writing and closes it again, which ends such a wait.
class FifoWatch {
public:
    explicit FifoWatch(const QString &path) : m_path(QFile::encodeName(path)), m_thread([this] { watch(); }) {}
    ~FifoWatch()
    {
        m_done = true;
        m_thread.join();
    }
    // True when something was waiting on the FIFO and had to be released.
    bool released() const { return m_released; }

private:
    void watch()
    {
        for (int waited = 0; !m_done; waited += 10) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Without a reader waiting this fails at once (ENXIO) and nothing happens.
            if (waited >= 10000) {
                const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_released = true;
                    ::close(fd);
                }
            }
        }
    }
    const QByteArray m_path;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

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
    void hugePictureShowsItsCorner_data();
    void hugePictureShowsItsCorner();
    void onlyRegularFilesAreOpened_data();
    void onlyRegularFilesAreOpened();
    void fifoNamedInSettingsStaysNamed();
    void laterChoiceWins_data();
    void laterChoiceWins();
    void veilUsableWhileDecoding();
    void overBudgetJpegRefused();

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
    QTest::addColumn<QByteArray>("format"); // "pdf": a page made with QPdfWriter; "tga": made here
    QTest::addColumn<QSize>("size");

    // clang-format off
    QTest::newRow("PNG") << u"mockup.png"_s << QByteArray("png") << QSize(40, 30);
    QTest::newRow("TIFF") << u"mockup.tiff"_s << QByteArray("tiff") << QSize(33, 21);
    QTest::newRow("TGA") << u"mockup.tga"_s << QByteArray("tga") << QSize(17, 45);
    QTest::newRow("JPEG, as decoded") << u"mockup.jpg"_s << QByteArray("jpeg") << QSize(24, 16);
    QTest::newRow("PDF, one point a pixel") << u"mockup.pdf"_s << QByteArray("pdf") << PdfPage;
    // clang-format on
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
            enabled = enabled || veiltest::menuBar().findChild<QAction *>(QLatin1String(name))->isEnabled();
        during.append({veiltest::app().lifecycle().state() == Lifecycle::State::Modal,
                       veiltest::app().lifecycle().menusLive(), enabled});
    };
    veiltest::startProgram();
    QVERIFY(!(veiltest::app().lifecycle().state() == Lifecycle::State::Modal));

    choose(png);
    choose(QString()); // cancelled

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
    QVERIFY(!(veiltest::app().lifecycle().state() == Lifecycle::State::Modal));
    QVERIFY(veiltest::app().lifecycle().menusLive());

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

    // clang-format off
    QTest::newRow("garbage named .png") << u"broken.png"_s << QByteArray("\x13\x37garbage\xff\x00\x42", 12);
    QTest::newRow("empty .png") << u"empty.png"_s << QByteArray("");
    QTest::newRow("PNG cut short") << u"short.png"_s << QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10);
    QTest::newRow("PDF header then garbage") << u"broken.pdf"_s << QByteArray("%PDF-1.4\ngarbage\n");
    // clang-format on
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
    QVERIFY(!(veiltest::app().lifecycle().state() == Lifecycle::State::Modal));
}

namespace {
enum class Before { PictureInUse, Removed, FileDeleted };
}

void TestBackground::restart_data()
{
    QTest::addColumn<Before>("before");
    // clang-format off
    QTest::newRow("picture in use") << Before::PictureInUse;
    QTest::newRow("after a removal") << Before::Removed;
    QTest::newRow("after the file was deleted") << Before::FileDeleted;
    // clang-format on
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
    startAndWait();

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
    QTest::addColumn<QString>("prefix"); // put before the path's POSIX components joined by ":"
    QTest::addColumn<bool>("found");

    // clang-format off
    QTest::newRow("full path") << u"Root"_s << true;
    QTest::newRow("volume name in small letters") << u"root"_s << true;
    QTest::newRow("on the application's volume") << QString() << true;
    QTest::newRow("unknown volume") << u"Elsewhere"_s << false;
    // clang-format on
}

void TestBackground::storedPath()
{
    QFETCH(QString, prefix);
    QFETCH(bool, found);
    const QString png = makePng();
    writeBytes(prefsFile(), (u"Chemin Image Fond :@: "_s + prefix + QString(png).replace(u'/', u':') + u'\n').toUtf8());

    startAndWait();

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

    // clang-format off
    QTest::newRow("slider at 5") << 5 << true;
    QTest::newRow("slider at 4") << 4 << false;
    // clang-format on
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

void TestBackground::hugePictureShowsItsCorner_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    // clang-format off
    QTest::newRow("PDF page of 30000 points") << u"huge.pdf"_s << hugePdf();
    QTest::newRow("PNG of 30000 x 30000") << u"huge.png"_s << hugePng();
    // clang-format on
}

void TestBackground::hugePictureShowsItsCorner()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const QString path = at(u"mockups/"_s + name);
    writeBytes(path, bytes);
    platform::FakePlatform &fake = veiltest::fake();
    QCOMPARE(fake.largestScreen, QSize(1920, 1080));
    veiltest::startProgram();

    choose(path);

    QVERIFY(fake.beeps.isEmpty());
    QCOMPARE(panel().ImgFondElt, FileElement(path));
    const QImage backdrop = veil().backdrop();
    QCOMPARE(backdrop.size(), fake.largestScreen);
    QList<int> rows = {Corner.height(), 500, 1079};
    for (int y = 0; y < Corner.height(); ++y)
        rows.append(y);
    for (int y : rows)
        for (int x : {0, 1, 2, 3, 47, 94, 95, 96, 1000, 1918, 1919}) {
            const QRgb want = markedInHuge(x, y) ? Mark : Ground;
            QVERIFY2(backdrop.pixel(x, y) == want,
                     qPrintable(u"pixel (%1, %2) is %3"_s.arg(x).arg(y).arg(backdrop.pixel(x, y), 8, 16)));
        }
    // What the veil shows is that corner.
    const QImage shown = grabVeil();
    for (int y = 0; y < Corner.height(); ++y)
        for (int x = 0; x < Corner.width(); ++x)
            QCOMPARE(shown.pixel(x, y), backdrop.pixel(x, y));
}

void TestBackground::onlyRegularFilesAreOpened_data()
{
    QTest::addColumn<QString>("target"); // empty: a FIFO made here
    // clang-format off
    QTest::newRow("FIFO") << QString();
    QTest::newRow("character device") << u"/dev/zero"_s;
    // clang-format on
}

// Refused at once, as a file that cannot be read: one beep, the earlier picture stays.
void TestBackground::onlyRegularFilesAreOpened()
{
    QFETCH(QString, target);
    // Named as a picture, so that the chooser's types let it through.
    const QString special = at(u"mockups/special.png"_s);
    if (target.isEmpty())
        QCOMPARE(::mkfifo(QFile::encodeName(special).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(target, special));
    const QString png = makePng();
    platform::FakePlatform &fake = veiltest::fake();
    veiltest::startProgram();
    choose(png);
    {
        FifoWatch watch(special); // a device needs none, and gets nothing from it
        choose(special);
        QVERIFY2(!watch.released(), "the picture loader waited on the FIFO");
    }

    QCOMPARE(fake.beeps.size(), 1);
    const QString problem = pictureProblem(grabVeil(), patternImage(QSize(40, 30)));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(panel().ImgFondElt, FileElement(png));
}

// The program starts without the picture; the setting stays as it was written.
void TestBackground::fifoNamedInSettingsStaysNamed()
{
    const QString fifo = at(u"mockups/pipe.pdf"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString line = u"Chemin Image Fond :@: Root"_s + QString(fifo).replace(u'/', u':');
    writeBytes(prefsFile(), (line + u'\n').toUtf8());
    platform::FakePlatform &fake = veiltest::fake();
    {
        FifoWatch watch(fifo);
        startAndWait();
        QVERIFY2(!watch.released(), "the start waited on the FIFO");
    }

    QVERIFY(veil().backdrop().isNull());
    QCOMPARE(panel().ImgFondElt, FileElement(fifo));
    QVERIFY(fake.messages.isEmpty());
    panel().close();
    QCOMPARE(fake.quits, QList<int>{0});
    QVERIFY(QString::fromUtf8(fileBytes(prefsFile())).split(u'\n').contains(line));
}

void TestBackground::laterChoiceWins_data()
{
    QTest::addColumn<bool>("firstHuge"); // the first choice takes longer to decode than the second
    // clang-format off
    QTest::newRow("small, then small") << false;
    QTest::newRow("huge, then small") << true;
    // clang-format on
}

// Two choices before the first is decoded: the first is dropped, shown and remembered never.
void TestBackground::laterChoiceWins()
{
    QFETCH(bool, firstHuge);
    const QString first = at(u"mockups/first.png"_s);
    if (firstHuge)
        writeBytes(first, hugePng());
    else
        QVERIFY(patternImage(QSize(50, 50)).mirrored(true, true).save(first, "PNG"));
    const QString second = makePng();
    platform::FakePlatform &fake = veiltest::fake();
    veiltest::startProgram();
    QSignalSpy remembered(&veil(), &WinTransp::pictureChanged);

    fake.fileAnswers.enqueue(first);
    panel().BevButtImgFd()->click();
    QVERIFY(veil().pictureLoading());
    choose(second);
    // Whatever the first decode was still doing is over too.
    QThreadPool::globalInstance()->waitForDone();
    QTest::qWait(50);

    const QString problem = pictureProblem(grabVeil(), patternImage(QSize(40, 30)));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(veil().backdrop().size(), QSize(40, 30));
    QCOMPARE(remembered.size(), 1);
    QCOMPARE(remembered.first().first().value<FileElement>(), FileElement(second));
    QCOMPARE(panel().ImgFondElt, FileElement(second));
    QVERIFY(fake.beeps.isEmpty());
}

// The choice returns before the picture is decoded: a shape is drawn meanwhile, and the picture
// comes under it.
void TestBackground::veilUsableWhileDecoding()
{
    const QString path = at(u"mockups/huge.png"_s);
    writeBytes(path, hugePng());
    veiltest::startProgram();
    veiltest::fake().fileAnswers.enqueue(path);

    panel().BevButtImgFd()->click();

    QVERIFY(veil().pictureLoading());
    QVERIFY(veil().backdrop().isNull());
    veiltest::drawShape(QPoint(20, 20), QPoint(120, 80));
    QVERIFY(veil().shapeExists());
    QVERIFY(veiltest::waitForPicture());
    QCOMPARE(veil().backdrop().size(), veiltest::fake().largestScreen);
    QVERIFY(veil().shapeExists());
    QCOMPARE(panel().ImgFondElt, FileElement(path));
}

// A 64 x 64 progressive JPEG whose frame header claims 10000 x 10000 grey: 200 MB of
// coefficients to decode it. Refused before decoding, as a file that cannot be read: one beep,
// the earlier picture stays, the remembered one too.
void TestBackground::overBudgetJpegRefused()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    QVERIFY(writer.write(patternImage(QSize(64, 64)).convertToFormat(QImage::Format_Grayscale8)));
    QByteArray bytes = buffer.data();
    // SOF2: marker, length, precision, then height and width.
    const qsizetype frame = bytes.indexOf("\xff\xc2");
    QVERIFY(frame > 0);
    bytes.replace(frame + 5, 4, QByteArray("\x27\x10\x27\x10", 4));
    const QString path = at(u"mockups/big.jpg"_s);
    writeBytes(path, bytes);
    const QString png = makePng();
    platform::FakePlatform &fake = veiltest::fake();
    veiltest::startProgram();
    choose(png);

    choose(path);

    QCOMPARE(fake.beeps.size(), 1);
    const QString problem = pictureProblem(grabVeil(), patternImage(QSize(40, 30)));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(panel().ImgFondElt, FileElement(png));
}

VEIL_TEST_MAIN(TestBackground)
#include "tst_background.moc"
