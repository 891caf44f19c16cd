// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/FileTypes.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each slot reads the files that initTestCase puts in m_dir. QTest runs initTestCase before every
// other slot, so these fixtures exist whenever a row names them.
class TestFileTypes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void sets();
    void nameFilters_data();
    void nameFilters();
    void accepts_data();
    void accepts();
    void dialogChoices_data();
    void dialogChoices();

private:
    QString make(const QString &name, QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner);
    QTemporaryDir m_dir;
};

// Creates a one-byte file in m_dir, sets its permissions after closing it, and returns its full
// path. If the file cannot be created, qFatal ends the whole run rather than letting later rows
// fail on a missing fixture.
QString TestFileTypes::make(const QString &name, QFile::Permissions permissions)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(file.fileName()));
    file.write("x");
    file.close();
    file.setPermissions(permissions);
    return file.fileName();
}

void TestFileTypes::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set up once here, before any set is queried; the slots below call the FileTypes queries
    // without initialising anything themselves.
    FileTypes::init();
    make(u"photo.png"_s);
    make(u"PHOTO.JPG"_s);
    make(u"doc.pdf"_s);
    make(u"notes.txt"_s);
    // This file has no extension, so only the owner's execute bit can make it an application in
    // the accepts rows.
    make(u"tool"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    make(u"loupe.desktop"_s);
    // A hidden file whose whole name is an extension; the images/pdf set is expected to refuse it.
    make(u".pdf"_s);
    // Two folders: the one ending in .app is expected to count as an app, and the plain one is
    // not, although a new folder usually carries execute bits.
    QVERIFY(QDir(m_dir.path()).mkdir(u"Pixie.app"_s));
    QVERIFY(QDir(m_dir.path()).mkdir(u"bin"_s));
}

void TestFileTypes::sets()
{
    QCOMPARE(FileTypes::pApp().name, u"app"_s);
    QCOMPARE(FileTypes::pApp().extensions, u".app"_s);
    QCOMPARE(FileTypes::pApp().macType, u"APPL"_s);
    QCOMPARE(FileTypes::pImagesPDF().name, u"images/pdf"_s);
    // Compared as an ordered list, so the order of the set's extensions is part of the check.
    QCOMPARE(FileTypes::pImagesPDF().extensionList(),
             (QStringList{u".pict"_s, u".pic"_s, u".pct"_s, u".png"_s, u".jfif"_s, u".jpe"_s, u".jpeg"_s, u".jpg"_s,
                          u".gif"_s, u".tif"_s, u".tiff"_s, u".tga"_s, u".psd"_s, u".pdf"_s}));
    QCOMPARE(FileTypes::pImagesPDF().macType, u"####"_s);
    QCOMPARE(FileTypes::pImagesPDF().macCreator, u"????"_s);
}

// The app set lists .desktop beside .app and ends with All files; a name that no set has falls
// back to All files alone.
void TestFileTypes::nameFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("filters");

    // clang-format off
    QTest::newRow("app") << u"app"_s << QStringList{u"app (*.app *.desktop)"_s, u"All files (*)"_s};
    // Each extension appears first in lower case and then again in upper case, and unlike app this
    // set adds no All files entry.
    QTest::newRow("images/pdf") << u"images/pdf"_s
                                << QStringList{u"images/pdf (*.pict *.pic *.pct *.png *.jfif *.jpe *.jpeg *.jpg "
                                               "*.gif *.tif *.tiff *.tga *.psd *.pdf *.PICT *.PIC *.PCT *.PNG "
                                               "*.JFIF *.JPE *.JPEG *.JPG *.GIF *.TIF *.TIFF *.TGA *.PSD *.PDF)"_s};
    // clang-format on
    // clang-format off
    QTest::newRow("unknown set") << u"movies"_s << QStringList{u"All files (*)"_s};
    // clang-format on
}

void TestFileTypes::nameFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, filters);
    QCOMPARE(FileTypes::nameFilters(filter), filters);
}

// The accepts slot joins each name to m_dir, so gone is a path that was never created.
void TestFileTypes::accepts_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");

    // clang-format off
    QTest::newRow("image") << u"images/pdf"_s << u"photo.png"_s << true;
    QTest::newRow("image, capitals") << u"images/pdf"_s << u"PHOTO.JPG"_s << true;
    QTest::newRow("pdf") << u"images/pdf"_s << u"doc.pdf"_s << true;
    QTest::newRow("hidden file named like an extension") << u"images/pdf"_s << u".pdf"_s << false;
    QTest::newRow("text is no image") << u"images/pdf"_s << u"notes.txt"_s << false;
    QTest::newRow("executable is no image") << u"images/pdf"_s << u"tool"_s << false;
    QTest::newRow("executable") << u"app"_s << u"tool"_s << true;
    QTest::newRow("desktop entry") << u"app"_s << u"loupe.desktop"_s << true;
    QTest::newRow("bundle") << u"app"_s << u"Pixie.app"_s << true;
    QTest::newRow("text is no application") << u"app"_s << u"notes.txt"_s << false;
    QTest::newRow("a folder is not executable") << u"app"_s << u"bin"_s << false;
    QTest::newRow("missing file") << u"app"_s << u"gone"_s << false;
    // A name that no set has accepts any file.
    QTest::newRow("unknown set takes all") << u"movies"_s << u"notes.txt"_s << true;
    // clang-format on
}

void TestFileTypes::accepts()
{
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(FileTypes::accepts(filter, m_dir.filePath(name)), accepted);
}

void TestFileTypes::dialogChoices_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("allFiles");
    QTest::addColumn<bool>("executables");

    // clang-format off
    QTest::newRow("app: programs whatever their name, and all files") << u"app"_s << true << true;
    QTest::newRow("pictures: their names only") << u"images/pdf"_s << false << false;
    // A semicolon-separated list whose first set is pictures: All files is expected to be offered,
    // as for app, yet programs are not shown, as they are for app alone.
    QTest::newRow("pictures first, then app") << u"images/pdf;app"_s << true << false;
    QTest::newRow("unknown set") << u"movies"_s << true << false;
    // clang-format on
}

void TestFileTypes::dialogChoices()
{
    QFETCH(QString, filter);
    QFETCH(bool, allFiles);
    QFETCH(bool, executables);
    QCOMPARE(FileTypes::offersAllFiles(filter), allFiles);
    QCOMPARE(FileTypes::showsExecutables(filter), executables);
}

// Builds a QCoreApplication rather than a GUI one, so these tests run without a display.
QTEST_GUILESS_MAIN(TestFileTypes)
#include "tst_filetypes.moc"
