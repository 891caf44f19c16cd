// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "TestMain.h"

#include "gui/platform/linux/XdgFolders.h"
#include "core/util/ColonPath.h"
#include "gui/util/AppCommand.h"
#include "gui/util/Fncts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using platform::Volume;

namespace {
// Checks how FileElement, the ":"-path readers and writers, the volume lookups and AppCommand
// behave on a real tree made fresh for each test in a temporary folder. Each test first builds its
// files, folders, links or FIFOs, then registers volumes with the platform double
// veiltest::fake(), calls the code and compares results. Answers are turned into paths relative to
// the tree by relativeOrNone, so data rows stay short, and None stands for a null element. The
// double also records message boxes, beeps and launches, and most tests require its message list
// to stay empty, so an unexpected error report fails them.
const QString None = u"<none>"_s;
}

// File elements, volumes and ":"-paths over a temporary tree, with the volumes the double lists.
class TestFileElements : public QObject {
    Q_OBJECT
private slots:
    // Replacing the holder deletes the previous QTemporaryDir and its tree, and resetting the
    // double drops the volumes, messages and launches left by the previous test.
    void init();
    void elementBasics();
    void child_data();
    void child();
    void pasNilExisteAlias_data();
    void pasNilExisteAlias();
    void extensionOfElements();
    void getFitemAbsPath_data();
    void getFitemAbsPath();
    void roundTrip_data();
    void roundTrip();
    void sameNameVolumes();
    void duplicateRefNumReported();
    void outsideEveryVolume();
    void innermostMountHolds();
    void realVolumesRaiseNoReport();
    void launching_data();
    void launching();

private:
    // Joins with a single '/', with no cleaning, so relative names keep their spaces, colons and
    // dots just as the data rows give them.
    QString at(const QString &relative) const { return m_dir.path() + u'/' + relative; }
    // QVERIFY inside a helper only returns from the helper, so a failed mkpath marks the test
    // failed but the calling test goes on running.
    void mkdir(const QString &relative) { QVERIFY(QDir().mkpath(at(relative))); }
    // Files default to one byte, readable and writable by the owner only; pass ExeOwner to make
    // something the launch tests treat as an executable.
    void write(const QString &relative, const QByteArray &text = "x",
               QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner);
    // The target is stored as given, so a relative target resolves from the link's own folder:
    // link("Pixie.app", "vol/Developer/link") points at vol/Developer/Pixie.app.
    void link(const QString &target, const QString &relative) { QVERIFY(QFile::link(target, at(relative))); }
    // Maps an element to a path relative to the tree, "." for the tree itself, or None for a null
    // element.
    QString relativeOrNone(const FileElement &element) const;

    std::unique_ptr<QTemporaryDir> m_holder;
    QDir m_dir;
};

// The permissions are set after close, so even a file made read-only or executable is written
// first with the default open mode.
void TestFileElements::write(const QString &relative, const QByteArray &text, QFile::Permissions permissions)
{
    QFile file(at(relative));
    // The file name is printed on failure, since several helpers write many files in one test.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.fileName()));
    file.write(text);
    file.close();
    QVERIFY(file.setPermissions(permissions));
}

QString TestFileElements::relativeOrNone(const FileElement &element) const
{
    if (element.isNull())
        return None;
    // The tree itself is mapped to "." by hand so that it matches the "." used in the data rows.
    return element.path() == m_dir.path() ? u"."_s : m_dir.relativeFilePath(element.path());
}

void TestFileElements::init()
{
    m_holder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_holder->isValid());
    m_dir = QDir(m_holder->path());
    veiltest::fake().reset();
}

void TestFileElements::elementBasics()
{
    mkdir(u"folder"_s);
    write(u"folder/file.txt"_s);
    link(u"folder/file.txt"_s, u"link"_s);
    link(u"nowhere"_s, u"dangling"_s);
    link(u"folder"_s, u"folder link"_s);

    // A doubled slash and a trailing slash are both dropped: the element's path is the clean one.
    const FileElement file(at(u"folder//file.txt/"_s));
    QCOMPARE(file.path(), at(u"folder/file.txt"_s));
    QCOMPARE(file.name(), u"file.txt"_s);
    QCOMPARE(file.parent().path(), at(u"folder"_s));
    QVERIFY(file.exists() && !file.isFolder() && !file.isAlias());
    QCOMPARE(file.url(), QUrl::fromLocalFile(at(u"folder/file.txt"_s)));
    // An item that is no link resolves to itself.
    QCOMPARE(file.resolved(), file);

    const FileElement folder(at(u"folder"_s));
    QVERIFY(folder.exists() && folder.isFolder() && !folder.isAlias());

    const FileElement missing(at(u"missing"_s));
    QVERIFY(!missing.exists() && !missing.isFolder() && !missing.isAlias());
    // A missing item still has a parent, worked out from its path alone.
    QCOMPARE(missing.parent().path(), m_dir.path());

    const FileElement alias(at(u"link"_s));
    // A link counts as an alias, and isFolder follows it: this one leads to a file.
    QVERIFY(alias.exists() && alias.isAlias() && !alias.isFolder());
    QCOMPARE(alias.resolved().path(), at(u"folder/file.txt"_s));

    const FileElement dangling(at(u"dangling"_s));
    QVERIFY2(dangling.exists(), "a dangling link is still there as a link");
    QVERIFY(dangling.isAlias());
    // Resolving a dangling link gives back the link itself, not a null element.
    QCOMPARE(dangling.resolved(), dangling);

    const FileElement folderAlias(at(u"folder link"_s));
    // isFolder follows the link to its folder while isAlias still reports the link.
    QVERIFY(folderAlias.isAlias() && folderAlias.isFolder());

    const FileElement root(u"/"_s);
    QVERIFY(root.parent().isNull());
    QCOMPARE(root.name(), u"Root"_s);
    // The parent of "/usr" compares equal to an element built from "/".
    QCOMPARE(FileElement(u"/usr"_s).parent(), root);

    const FileElement none;
    QVERIFY(none.isNull() && !none.exists() && !none.isFolder() && !none.isAlias());
    QVERIFY(none.parent().isNull() && none.child(u"x"_s, false).isNull());
    // A null element answers with empty values and a zero volume number instead of failing.
    QVERIFY(none.absolutePath().isEmpty() && none.url().isEmpty() && none.volumeRefNum() == 0);
}

void TestFileElements::child_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("resolveAlias");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("file") << u"."_s << u"plain.txt"_s << false << u"plain.txt"_s;
    // child() names a place and does not check that anything is there.
    QTest::newRow("missing item is still an element") << u"."_s << u"gone"_s << true << u"gone"_s;
    QTest::newRow("link kept") << u"."_s << u"link"_s << false << u"link"_s;
    QTest::newRow("link followed") << u"."_s << u"link"_s << true << u"sub/target.txt"_s;
    // Followed, a dangling link is the link itself, as resolved() gives it.
    QTest::newRow("dangling link followed is itself") << u"."_s << u"dangling"_s << true << u"dangling"_s;
    // On disk a colon is an ordinary character in a name; only ":"-paths treat it as a separator.
    QTest::newRow("colon is a plain character") << u"."_s << u"a:b"_s << false << u"a:b"_s;
    QTest::newRow("below a missing folder") << u"gone"_s << u"x"_s << false << u"gone/x"_s;
    // Names that are empty, ".", ".." or contain a slash give a null element, so one child() call
    // can never leave its parent or reach two levels down.
    QTest::newRow("empty name") << u"."_s << QString() << false << None;
    QTest::newRow("dot") << u"sub"_s << u"."_s << false << None;
    QTest::newRow("dot dot") << u"sub"_s << u".."_s << false << None;
    QTest::newRow("slash in a name") << u"."_s << u"sub/target.txt"_s << false << None;
    // clang-format on
}

void TestFileElements::child()
{
    QFETCH(QString, parent);
    QFETCH(QString, name);
    QFETCH(bool, resolveAlias);
    QFETCH(QString, expected);
    mkdir(u"sub"_s);
    write(u"sub/target.txt"_s);
    write(u"plain.txt"_s);
    link(u"sub/target.txt"_s, u"link"_s);
    link(u"nowhere"_s, u"dangling"_s);
    // "." is mapped to the tree path itself instead of at("."), which would end in "/.".
    const FileElement from(parent == u"."_s ? m_dir.path() : at(parent));
    QCOMPARE(relativeOrNone(from.child(name, resolveAlias)), expected);
}

void TestFileElements::pasNilExisteAlias_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("alias");
    QTest::addColumn<bool>("expected");

    // Each item is tried with and without the alias flag; for these items the flag changes
    // nothing.
    for (bool alias : {false, true}) {
        const char *flag = alias ? ", alias flag" : ", no alias flag";
        // clang-format off
        QTest::addRow("none%s", flag) << None << alias << false;
        QTest::addRow("file%s", flag) << u"file"_s << alias << true;
        QTest::addRow("folder%s", flag) << u"folder"_s << alias << true;
        QTest::addRow("missing%s", flag) << u"missing"_s << alias << false;
        QTest::addRow("link to a file%s", flag) << u"link"_s << alias << true;
        QTest::addRow("link to a folder%s", flag) << u"folder link"_s << alias << true;
        // clang-format on
    }
    // Followed, a link whose target went leads nowhere; unfollowed, the link itself is there.
    // clang-format off
    QTest::newRow("link to a deleted item, alias flag") << u"orphan"_s << true << false;
    // Unflagged, the link itself is the item and it exists; flagged, its target is looked for and
    // is gone.
    QTest::newRow("link to a deleted item, no alias flag") << u"orphan"_s << false << true;
    // A link that points at itself can never be followed to an item.
    QTest::newRow("link to itself, alias flag") << u"loop"_s << true << false;
    // clang-format on
}

void TestFileElements::pasNilExisteAlias()
{
    QFETCH(QString, item);
    QFETCH(bool, alias);
    QFETCH(bool, expected);
    write(u"file"_s);
    mkdir(u"folder"_s);
    link(u"file"_s, u"link"_s);
    link(u"folder"_s, u"folder link"_s);
    write(u"doomed"_s);
    link(u"doomed"_s, u"orphan"_s);
    // Removed only after the link is made, so "orphan" dangles.
    QVERIFY(QFile::remove(at(u"doomed"_s)));
    link(u"loop"_s, u"loop"_s);
    // The None row builds a null element, which counts as absent.
    const FileElement element = item == None ? FileElement() : FileElement(at(item));
    QCOMPARE(Fncts::PasNil_Existe_Alias(element, alias), expected);
}

void TestFileElements::extensionOfElements()
{
    mkdir(u"Disk.v2"_s);
    // The folder is made a volume named "Backup" whose mount point ends in ".v2".
    veiltest::fake().volumes.append(Volume{at(u"Disk.v2"_s), u"Backup"_s, -2});
    QCOMPARE(Fncts::Extension_f(FileElement(at(u"Pixie.app"_s))), u".app"_s);
    // Only the last suffix counts: ".gz", not ".tar.gz".
    QCOMPARE(Fncts::Extension_f(FileElement(at(u"archive.tar.gz"_s))), u".gz"_s);
    // A leading dot marks a hidden name, not an extension.
    QCOMPARE(Fncts::Extension_f(FileElement(at(u".profile"_s))), QString());
    QCOMPARE(Fncts::Extension_f(FileElement()), QString());
    // A volume goes by its own name, not its mount point's.
    QCOMPARE(FileElement(at(u"Disk.v2"_s)).name(), u"Backup"_s);
    // The volume's name "Backup" has no dot, so no extension, whatever its mount point is called.
    QCOMPARE(Fncts::Extension_f(FileElement(at(u"Disk.v2"_s))), QString());
}

void TestFileElements::getFitemAbsPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("trueItem");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("no colon") << u"Vol"_s << false << None;
    QTest::newRow("empty") << QString() << false << None;
    QTest::newRow("leading colon") << u":Developer:Pixie.app"_s << false << None;
    QTest::newRow("volume") << u"Vol:"_s << false << u"vol"_s;
    QTest::newRow("volume, true item") << u"Vol:"_s << true << u"vol"_s;
    // The volume name matches regardless of case, while the names of folders and items are kept as
    // given.
    QTest::newRow("volume name ignores case") << u"vOL:Developer"_s << false << u"vol/Developer"_s;
    QTest::newRow("folder with colon") << u"Vol:Developer:"_s << false << u"vol/Developer"_s;
    QTest::newRow("folder without colon") << u"Vol:Developer"_s << false << u"vol/Developer"_s;
    QTest::newRow("item") << u"Vol:Developer:Pixie.app"_s << false << u"vol/Developer/Pixie.app"_s;
    QTest::newRow("item names keep their case") << u"Vol:developer:Pixie.app"_s << false
                                                << u"vol/developer/Pixie.app"_s;
    // Missing items and folders still give an element, with or without the true-item flag.
    QTest::newRow("missing item") << u"Vol:Developer:Gone.app"_s << false << u"vol/Developer/Gone.app"_s;
    QTest::newRow("missing folders") << u"Vol:No:Such:Thing"_s << true << u"vol/No/Such/Thing"_s;
    // Empty parts, a ".." step and an unknown volume each give a null element.
    QTest::newRow("empty part") << u"Vol:a::b"_s << false << None;
    QTest::newRow("empty last part") << u"Vol::"_s << false << None;
    QTest::newRow("parent step") << u"Vol:Developer:..:x"_s << false << None;
    QTest::newRow("unknown volume") << u"Elsewhere:Developer"_s << false << None;
    // In a ":"-path a slash stands for a colon in the name on disk: "a/b" reads as "a:b".
    QTest::newRow("slash stands for colon") << u"Vol:Developer:a/b"_s << false << u"vol/Developer/a:b"_s;
    // With the true-item flag the last part stays the link; without it the link is followed.
    QTest::newRow("link, true item") << u"Vol:Developer:link"_s << true << u"vol/Developer/link"_s;
    QTest::newRow("link followed") << u"Vol:Developer:link"_s << false << u"vol/Developer/Pixie.app"_s;
    // Only the last part may be followed: a link on the way stays in the path.
    QTest::newRow("link inside the path is not followed")
        << u"Vol:dev link:Pixie.app"_s << true << u"vol/dev link/Pixie.app"_s;
    QTest::newRow("dangling link followed") << u"Vol:Developer:dangling"_s << false
                                            << u"vol/Developer/dangling"_s;
    // clang-format on
}

void TestFileElements::getFitemAbsPath()
{
    QFETCH(QString, path);
    QFETCH(bool, trueItem);
    QFETCH(QString, expected);
    mkdir(u"vol/Developer/Pixie.app"_s);
    write(u"vol/Developer/a:b"_s);
    link(u"Pixie.app"_s, u"vol/Developer/link"_s);
    link(u"nowhere"_s, u"vol/Developer/dangling"_s);
    link(u"Developer"_s, u"vol/dev link"_s);
    // The tree's "vol" folder is mounted as volume "Vol", which every row's path starts from.
    veiltest::fake().volumes.append(Volume{at(u"vol"_s), u"Vol"_s, -2});
    QCOMPARE(relativeOrNone(Fncts::GetFitemAbsPath(path, trueItem)), expected);
    // No row, not even one naming nothing, may raise an error box.
    QVERIFY(veiltest::fake().messages.isEmpty());
}

void TestFileElements::roundTrip_data()
{
    QTest::addColumn<QString>("item");
    // Names with spaces, colons, non-ASCII letters, leading or trailing dots and a backslash,
    // links, a missing item and items below a second mount.
    for (const char *item : {".",
                             "a b",
                             "a b/c d.txt",
                             "x:y",
                             "dir:colon",
                             "dir:colon/inner file",
                             "Été ünï 日本",
                             "Été ünï 日本/ß.txt",
                             ".hidden",
                             "..dots",
                             ".config",
                             "trailing.",
                             " lead",
                             "back\\slash",
                             "link to file",
                             "link to folder",
                             "dangling",
                             "missing:item",
                             "mnt",
                             "mnt/sub dir",
                             "mnt/sub dir/f:1",
                             "mnt/.x"})
        // clang-format off
        QTest::newRow(item) << QString::fromUtf8(item);
    // clang-format on
}

// Every item's ":"-path reads back to the same POSIX path, on the root volume and below another
// mount; a folder's with or without its final ":".
void TestFileElements::roundTrip()
{
    QFETCH(QString, item);
    for (const char *folder : {"a b", "dir:colon", "Été ünï 日本", ".config", "mnt/sub dir"})
        mkdir(QString::fromUtf8(folder));
    for (const char *file : {"a b/c d.txt", "x:y", "dir:colon/inner file", "Été ünï 日本/ß.txt", ".hidden", "..dots",
                             "trailing.", " lead", "back\\slash", "mnt/sub dir/f:1", "mnt/.x"})
        write(QString::fromUtf8(file));
    link(u"a b/c d.txt"_s, u"link to file"_s);
    link(u"a b"_s, u"link to folder"_s);
    link(u"nowhere"_s, u"dangling"_s);
    // Items under "mnt" get the "Tree:" volume prefix, and every other item must not.
    veiltest::fake().volumes.append(Volume{at(u"mnt"_s), u"Tree"_s, -2});

    // "." stands for the tree itself.
    const QString posix = item == u"."_s ? m_dir.path() : at(item);
    const FileElement element(posix);
    const QString colonPath = element.absolutePath();
    QVERIFY(!colonPath.isEmpty());
    QCOMPARE(colonPath.startsWith(u"Tree:"_s), item.startsWith(u"mnt"_s));
    // A folder's ":"-path ends in a colon and a file's does not.
    QCOMPARE(colonPath.endsWith(u':'), element.isFolder());

    QCOMPARE(Fncts::GetFitemAbsPath(colonPath, true).path(), posix);
    // Only with a colon left after the chop: "Tree:sub dir:" becomes "Tree:sub dir", which still
    // reads, but "Tree:" would become "Tree", which names nothing.
    if (element.isFolder() && colonPath.count(u':') > 1)
        QCOMPARE(Fncts::GetFitemAbsPath(colonPath.chopped(1), true).path(), posix);
    // Read as the settings are read, a link stands for its target.
    QCOMPARE(Fncts::GetFitemAbsPath(colonPath, false).path(), element.resolved().path());
    // None of this may raise an error box.
    QVERIFY(veiltest::fake().messages.isEmpty());
}

// Two mounted volumes of one name: the first that has the item wins, else the first of them.
void TestFileElements::sameNameVolumes()
{
    mkdir(u"d1/Docs"_s);
    mkdir(u"d2/Docs"_s);
    write(u"d2/Docs/f.txt"_s);
    write(u"d1/Docs/both.txt"_s);
    write(u"d2/Docs/both.txt"_s);
    platform::FakePlatform &fake = veiltest::fake();
    fake.volumes.append(Volume{at(u"d1"_s), u"Data"_s, -2});
    fake.volumes.append(Volume{at(u"d2"_s), u"Data"_s, -3});

    // f.txt exists only on the second "Data", so that one wins.
    QCOMPARE(relativeOrNone(Fncts::GetFitemAbsPath(u"Data:Docs:f.txt"_s, false)), u"d2/Docs/f.txt"_s);
    // Present on both, the first volume listed wins.
    QCOMPARE(relativeOrNone(Fncts::GetFitemAbsPath(u"Data:Docs:both.txt"_s, false)), u"d1/Docs/both.txt"_s);
    // Present on neither, the first volume listed is used.
    QCOMPARE(relativeOrNone(Fncts::GetFitemAbsPath(u"Data:Docs:g.txt"_s, false)), u"d1/Docs/g.txt"_s);
    QCOMPARE(relativeOrNone(Fncts::GetFitemAbsPath(u"Data:"_s, true)), u"d1"_s);

    const FileElement onSecond(at(u"d2/Docs/f.txt"_s));
    // Both volumes are named "Data", so the ":"-path alone cannot tell which one the item is on.
    QCOMPARE(onSecond.absolutePath(), u"Data:Docs:f.txt"_s);
    // The volume number is the second volume's own, -3, not the first's.
    QCOMPARE(onSecond.volumeRefNum(), qint16(-3));
    QCOMPARE(Fncts::NoVolume(onSecond), qint16(2));
    QCOMPARE(Fncts::Volume_f(onSecond).path(), at(u"d2"_s));
    QVERIFY(fake.messages.isEmpty());
}

void TestFileElements::duplicateRefNumReported()
{
    platform::FakePlatform &fake = veiltest::fake();
    // Three volumes share the number -7.
    fake.volumes = {Volume{u"/"_s, u"Root"_s, -1}, Volume{at(u"a"_s), u"A"_s, -7}, Volume{at(u"b"_s), u"B"_s, -7},
                    Volume{at(u"c"_s), u"C"_s, -7}};
    // The lookup under "b" reports each extra volume with that number, counting 2 then 3, and
    // still answers 1.
    QCOMPARE(Fncts::NoVolume(FileElement(at(u"b/x"_s))), qint16(1));
    QCOMPARE(fake.messages,
             (QStringList{u"Error ! Please contact the authors.\nVolume_No, More than one Volume found.\n"
                          "iNoVol = 1\niNbre = 2"_s,
                          u"Error ! Please contact the authors.\nVolume_No, More than one Volume found.\n"
                          "iNoVol = 1\niNbre = 3"_s}));
    fake.messages.clear();
    // A path under none of the three numbered alike answers 0 without any report.
    QCOMPARE(Fncts::NoVolume(FileElement(at(u"elsewhere"_s))), qint16(0));
    QVERIFY(fake.messages.isEmpty());
}

void TestFileElements::outsideEveryVolume()
{
    platform::FakePlatform &fake = veiltest::fake();
    // Only "vol" is mounted; no root volume is listed, so nothing covers "other".
    fake.volumes = {Volume{at(u"vol"_s), u"Vol"_s, -2}};
    const FileElement outside(at(u"other/file"_s));
    // Outside every volume: -1, a null volume, not mounted, number 0 and no ":"-path.
    QCOMPARE(Fncts::NoVolume(outside), qint16(-1));
    QVERIFY(Fncts::Volume_f(outside).isNull());
    QVERIFY(!Fncts::PasNil_Monte(outside));
    QCOMPARE(outside.volumeRefNum(), qint16(0));
    QVERIFY(outside.absolutePath().isEmpty());

    // Mounted is enough: the item need not exist.
    const FileElement missingInside(at(u"vol/not there"_s));
    QVERIFY(!missingInside.exists());
    // Being under a mount point is enough; the item need not exist.
    QVERIFY(Fncts::PasNil_Monte(missingInside));
    QVERIFY(!Fncts::PasNil_Monte(FileElement()));
    QVERIFY(fake.messages.isEmpty());
}

void TestFileElements::innermostMountHolds()
{
    platform::FakePlatform &fake = veiltest::fake();
    // Listed outer after inner, and a second mount over the same point, as bind mounts come.
    fake.volumes = {Volume{at(u"m/inner"_s), u"Inner"_s, -3}, Volume{u"/"_s, u"Root"_s, -1},
                    Volume{at(u"m"_s), u"Outer"_s, -2}, Volume{at(u"m/inner"_s), u"Over"_s, -4},
                    Volume{at(u"m/in"_s), u"In"_s, -5}};
    // Both "Inner" and "Over" are mounted at m/inner, and their entries are not next to each other
    // in the list.
    QCOMPARE(Fncts::NoVolume(FileElement(at(u"m/inner/x"_s))), qint16(3));
    // "innerx" is not below "inner" and "m/innerx" is not below "m/in", since mount points match
    // whole path parts only.
    QCOMPARE(Fncts::NoVolume(FileElement(at(u"m/innerx"_s))), qint16(2));
    QCOMPARE(Fncts::NoVolume(FileElement(at(u"m"_s))), qint16(2));
    QCOMPARE(Fncts::NoVolume(FileElement(m_dir.path())), qint16(1));
    // Of the two mounts at m/inner, "Over" gives the ":"-path.
    QCOMPARE(FileElement(at(u"m/inner/a/b"_s)).absolutePath(), u"Over:a:b"_s);
    QVERIFY(fake.messages.isEmpty());
}

// The machine as it is, bind mounts and all: its own volume list, the double's message box.
void TestFileElements::realVolumesRaiseNoReport()
{
    platform::FakePlatform &fake = veiltest::fake();
    // The machine's real mount list goes into the double, so the lookups run against it.
    fake.volumes = platform::XdgFolders().mountedVolumes();
    QVERIFY(!fake.volumes.isEmpty());
    QSet<qint16> refNums;
    QStringList names;
    for (const Volume &volume : std::as_const(fake.volumes)) {
        refNums.insert(volume.refNum);
        names.append(volume.name.toLower());
    }
    // No two real volumes may share a number.
    QCOMPARE(refNums.size(), fake.volumes.size());

    // The test's HOME is a temporary one: the account's own home folder too.
    const passwd *account = ::getpwuid(::getuid());
    QStringList places{QDir::homePath(), u"/tmp"_s, QCoreApplication::applicationFilePath(), u"/"_s, m_dir.path()};
    if (account && account->pw_dir)
        places.append(QFile::decodeName(account->pw_dir));
    for (const Volume &volume : std::as_const(fake.volumes))
        places.append(volume.mountPoint);
    for (const QString &place : std::as_const(places)) {
        const FileElement element(place);
        QVERIFY2(Fncts::PasNil_Monte(element), qPrintable(place));
        const FileElement volume = Fncts::Volume_f(element);
        // The chosen volume must hold the place, by path.
        QVERIFY2(ColonPath::isBelow(element.path(), volume.path()), qPrintable(place));
        const QString colonPath = element.absolutePath();
        QVERIFY2(!colonPath.isEmpty(), qPrintable(place));
        // Where no other volume shares the name, the path reads back to the same place.
        if (names.count(volume.name().toLower()) == 1)
            QCOMPARE(Fncts::GetFitemAbsPath(colonPath, true).path(), element.path());
    }
    // Nothing on the real machine may raise a report.
    QCOMPARE(fake.messages, QStringList());
}

void TestFileElements::launching_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("launchWorks");    // what the platform answers
    QTest::addColumn<QStringList>("command"); // empty: nothing to start
    QTest::addColumn<bool>("launched");

    // The program path holds a space and is quoted in the Exec line; the %F code is dropped.
    const QStringList bigLoupe{u"/opt/My App/bin/big-loupe"_s, u"--zoom"_s, u"2"_s};
    // clang-format off
    QTest::newRow("desktop entry") << u"loupe.desktop"_s << true << bigLoupe << true;
    // Exec words after env are kept as they are; only %u goes.
    QTest::newRow("desktop entry through env") << u"env.desktop"_s << true
                                               << QStringList{u"env"_s, u"LANG=C"_s, u"xmag"_s, u"-mag"_s} << true;
    // "<self>" is replaced by the item's own path when the test runs.
    QTest::newRow("executable") << u"veilometer-loupe"_s << true << QStringList{u"<self>"_s} << true;
    QTest::newRow("executable with a dot") << u"loupe.sh"_s << true << QStringList{u"<self>"_s} << true;
    // The command is the link's own path, not its target's.
    QTest::newRow("link to an executable") << u"loupe link"_s << true << QStringList{u"<self>"_s} << true;
    // The command is still found, and tried; only the launch fails.
    QTest::newRow("the system cannot start it") << u"loupe.desktop"_s << false << bigLoupe << false;
    QTest::newRow("plain file") << u"notes.txt"_s << true << QStringList() << false;
    // This file has the owner's execute bit but still yields no command: a ".desktop" item without
    // Exec gives nothing.
    QTest::newRow("desktop entry without Exec") << u"empty.desktop"_s << true << QStringList() << false;
    QTest::newRow("missing bundle") << u"Pixie.app"_s << true << QStringList() << false;
    QTest::newRow("folder") << u"bin"_s << true << QStringList() << false;
    // clang-format on
    // Never opened: reading a FIFO would wait for a writer for good.
    // clang-format off
    QTest::newRow("FIFO named as a desktop entry") << u"fifo.desktop"_s << true << QStringList() << false;
    // Made with mode 0700, so it looks executable.
    QTest::newRow("executable FIFO") << u"fifo"_s << true << QStringList() << false;
    // clang-format on
}

void TestFileElements::launching()
{
    QFETCH(QString, item);
    QFETCH(bool, launchWorks);
    QFETCH(QStringList, command);
    QFETCH(bool, launched);
    const auto exe = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // Only the Exec of the "Desktop Entry" section counts; the action's Exec is ignored.
    write(u"loupe.desktop"_s, "[Desktop Entry]\nType=Application\nName=Loupe\n"
                              "Exec=\"/opt/My App/bin/big-loupe\" --zoom 2 %F\n[Desktop Action x]\nExec=other\n");
    write(u"env.desktop"_s, "[Desktop Entry]\nExec=env LANG=C xmag -mag %u\n");
    write(u"empty.desktop"_s, "[Desktop Entry]\nName=Nothing\n", exe);
    write(u"veilometer-loupe"_s, "#!/bin/sh\n", exe);
    write(u"loupe.sh"_s, "#!/bin/sh\n", exe);
    link(u"veilometer-loupe"_s, u"loupe link"_s);
    write(u"notes.txt"_s);
    mkdir(u"bin"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(at(u"fifo.desktop"_s)).constData(), 0600), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(at(u"fifo"_s)).constData(), 0700), 0);

    platform::FakePlatform &fake = veiltest::fake();
    // The double answers each launch with this value.
    fake.launchSucceeds = launchWorks;
    const FileElement element(at(item));
    if (command == QStringList{u"<self>"_s})
        command = {element.path()};
    QCOMPARE(AppCommand::of(element), command);
    QCOMPARE(AppCommand::program(element), command.value(0));
    // launchAsApplication gives nonzero on success.
    QCOMPARE(element.launchAsApplication() != 0, launched);
    // A found command is handed to the platform once even when the launch then fails; with no
    // command, nothing is handed over.
    QCOMPARE(fake.launches, command.isEmpty() ? QList<QStringList>() : QList<QStringList>{command});
}

VEIL_TEST_MAIN(TestFileElements)
#include "tst_fileelements.moc"
