// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/ColonPath.h"
#include "core/util/Extension.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks the conversion from POSIX paths to colon paths and back through split, the test for a
// path lying below a mount point, and Fncts::Extension_f's reading of a name's extension.
class TestColonPath : public QObject {
    Q_OBJECT
private slots:
    void fromPosix_data();
    void fromPosix();
    void split_data();
    void split();
    void namesRoundTrip_data();
    void namesRoundTrip();
    void isBelow_data();
    void isBelow();
    void extension_data();
    void extension();
};

void TestColonPath::fromPosix_data()
{
    QTest::addColumn<QString>("posix");
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("root volume") << u"/"_s << u"/"_s << u"Root"_s << true << u"Root:"_s;
    // A path equal to its mount point gives the volume name and one colon, whatever isFolder says.
    QTest::newRow("volume is a folder even if told not") << u"/mnt/data"_s << u"/mnt/data"_s << u"Data"_s << false << u"Data:"_s;
    QTest::newRow("file with spaces") << u"/home/a b/c d.txt"_s << u"/"_s << u"Root"_s << false << u"Root:home:a b:c d.txt"_s;
    // A folder ends in a colon and a file does not: compare "Root:home:x:" with the row above.
    QTest::newRow("folder") << u"/home/x"_s << u"/"_s << u"Root"_s << true << u"Root:home:x:"_s;
    QTest::newRow("below a mount") << u"/mnt/data/Docs/f.txt"_s << u"/mnt/data"_s << u"Data"_s << false << u"Data:Docs:f.txt"_s;
    // A colon inside a POSIX name becomes a slash, so it is not read as a separator: "a:b" gives
    // "a/b" and "c:" gives "c/".
    QTest::newRow("colon in a name") << u"/mnt/data/a:b/c:"_s << u"/mnt/data"_s << u"Data"_s << false << u"Data:a/b:c/"_s;
    // The volume's own name goes through the same swap, so "My:Vol" becomes "My/Vol".
    QTest::newRow("colon in the volume's name") << u"/v"_s << u"/v"_s << u"My:Vol"_s << true << u"My/Vol:"_s;
    QTest::newRow("leading dots, unicode") << u"/..a/.b/Été 日本"_s << u"/"_s << u"Root"_s << false << u"Root:..a:.b:Été 日本"_s;
    // "/mnt/database" starts with the characters "/mnt/data" but is not below that mount, so an
    // empty string comes back.
    QTest::newRow("not below the mount") << u"/mnt/database/x"_s << u"/mnt/data"_s << u"Data"_s << false << QString();
    // clang-format on
}

void TestColonPath::fromPosix()
{
    QFETCH(QString, posix);
    QFETCH(QString, mountPoint);
    QFETCH(QString, volume);
    QFETCH(bool, isFolder);
    QFETCH(QString, expected);
    QCOMPARE(ColonPath::fromPosix(posix, mountPoint, volume, isFolder), expected);
}

void TestColonPath::split_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QStringList>("names");

    // clang-format off
    QTest::newRow("no colon") << u"Macintosh HD"_s << false << QString() << QStringList();
    QTest::newRow("empty") << QString() << false << QString() << QStringList();
    // A leading colon leaves no volume name, so the path is not valid.
    QTest::newRow("leading colon") << u":Developer:x"_s << false << QString() << QStringList();
    // The volume keeps its colon, and with nothing after it the list of names is empty.
    QTest::newRow("volume only") << u"Macintosh HD:"_s << true << u"Macintosh HD:"_s << QStringList();
    QTest::newRow("file") << u"Macintosh HD:Developer:Pixie.app"_s << true << u"Macintosh HD:"_s
                          << QStringList{u"Developer"_s, u"Pixie.app"_s};
    QTest::newRow("folder, trailing colon") << u"Macintosh HD:Developer:"_s << true << u"Macintosh HD:"_s
                                            << QStringList{u"Developer"_s};
    // The trailing colon is optional: this row gives the same names as the row above.
    QTest::newRow("folder, no trailing colon") << u"Macintosh HD:Developer"_s << true << u"Macintosh HD:"_s
                                               << QStringList{u"Developer"_s};
    // Neighbouring colons give an empty name that is kept, not dropped.
    QTest::newRow("empty part inside") << u"Macintosh HD:a::b"_s << true << u"Macintosh HD:"_s
                                       << QStringList{u"a"_s, QString(), u"b"_s};
    // Only one trailing colon is dropped, so "Data::" still holds one empty name.
    QTest::newRow("two trailing colons") << u"Data::"_s << true << u"Data:"_s << QStringList{QString()};
    // The reverse of the swap in fromPosix: a slash inside a name reads back as a colon.
    QTest::newRow("slash reads as colon") << u"Data:a/b:c"_s << true << u"Data:"_s
                                          << QStringList{u"a:b"_s, u"c"_s};
    // clang-format on
}

void TestColonPath::split()
{
    QFETCH(QString, path);
    QFETCH(bool, valid);
    QFETCH(QString, volume);
    QFETCH(QStringList, names);
    const std::optional<ColonPath::Parts> parts = ColonPath::split(path);
    // Validity is compared first; volume and names are checked only for a valid path, because an
    // invalid one has no parts.
    QCOMPARE(parts.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(parts->volume, volume);
    QCOMPARE(parts->names, names);
}

void TestColonPath::namesRoundTrip_data()
{
    QTest::addColumn<QString>("posix");
    // clang-format off
    QTest::newRow("plain") << u"/srv/vol/a/b.txt"_s;
    QTest::newRow("colons and slashes") << u"/srv/vol/:/a:b:/::"_s;
    QTest::newRow("spaces, dots, unicode") << u"/srv/vol/ lead/trail /.../Ünï 日本."_s;
    // clang-format on
}

void TestColonPath::namesRoundTrip()
{
    QFETCH(QString, posix);
    const QString mount = u"/srv/vol"_s;
    // isFolder is false, so no trailing colon is added. Joining the names with '/' after the mount
    // must give back the POSIX path exactly. For example, "/srv/vol/:/a:b:/::" holds the names
    // ":", "a:b:" and "::", and each must survive the colon and slash swap both ways.
    const std::optional<ColonPath::Parts> parts = ColonPath::split(ColonPath::fromPosix(posix, mount, u"Vol"_s, false));
    QVERIFY(parts);
    QCOMPARE(parts->volume, u"Vol:"_s);
    QCOMPARE(mount + u'/' + parts->names.join(u'/'), posix);
}

void TestColonPath::isBelow_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<bool>("below");
    // clang-format off
    QTest::newRow("root holds all") << u"/a/b"_s << u"/"_s << true;
    QTest::newRow("root itself") << u"/"_s << u"/"_s << true;
    QTest::newRow("mount itself") << u"/mnt/a"_s << u"/mnt/a"_s << true;
    QTest::newRow("below") << u"/mnt/a/x"_s << u"/mnt/a"_s << true;
    // "/mnt/ab" shares the prefix "/mnt/a" but is a sibling, so the match has to end at a
    // separator.
    QTest::newRow("sibling sharing a prefix") << u"/mnt/ab"_s << u"/mnt/a"_s << false;
    QTest::newRow("above") << u"/mnt"_s << u"/mnt/a"_s << false;
    // An empty mount point holds nothing.
    QTest::newRow("no mount point") << u"/mnt"_s << QString() << false;
    // clang-format on
}

void TestColonPath::isBelow()
{
    QFETCH(QString, path);
    QFETCH(QString, mountPoint);
    QFETCH(bool, below);
    QCOMPARE(ColonPath::isBelow(path, mountPoint), below);
}

void TestColonPath::extension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    // clang-format off
    QTest::newRow("application") << u"Pixie.app"_s << u".app"_s;
    QTest::newRow("last of several") << u"archive.tar.gz"_s << u".gz"_s;
    QTest::newRow("none") << u"README"_s << QString();
    // A dot at the start of a name does not begin an extension. ".x.y" still gives ".y", and ".."
    // gives only its second dot.
    QTest::newRow("hidden file") << u".profile"_s << QString();
    QTest::newRow("hidden with extension") << u".x.y"_s << u".y"_s;
    // A trailing dot is returned alone as ".".
    QTest::newRow("trailing dot") << u"name."_s << u"."_s;
    QTest::newRow("two dots only") << u".."_s << u"."_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("case kept") << u"Photo.JPG"_s << u".JPG"_s;
    // clang-format on
}

void TestColonPath::extension()
{
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QCOMPARE(Fncts::Extension_f(name), extension);
}

QTEST_GUILESS_MAIN(TestColonPath)
#include "tst_colonpath.moc"
