// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/prefs/PrefsFile.h"
#include "core/prefs/PrefsFormat.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Truncates any existing file and returns true only if the open succeeded and every byte was
// written.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Returns a marker on failure instead of an empty array, so an unreadable file never compares
// equal to an expected empty file.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Every entry under dir with its kind and bytes, so that any change, temporary leftovers
// included, shows.
QMap<QString, QByteArray> tree(const QString &dir)
{
    QMap<QString, QByteArray> entries;
    // Hidden and System include dot files, pipes and sockets, so nothing a save leaves behind
    // escapes the snapshot.
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Relative names keep the keys the same wherever the temporary folder lives.
        const QString name = QDir(dir).relativeFilePath(path);
        // Links are checked first and recorded by their target without being opened, so a link to
        // a pipe or device cannot block the listing.
        if (info.isSymLink())
            entries[name] = "link to " + info.symLinkTarget().toUtf8();
        else if (info.isDir())
            entries[name] = "folder";
        else
            entries[name] = readBytes(path);
    }
    return entries;
}

// Returns the permission bits together with setuid, setgid and sticky (mask 07777), or 0 if stat
// fails; stat follows links.
mode_t fileMode(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

bool runningAsRoot() { return ::geteuid() == 0; }

// A small two-line prefs file that a save must either replace whole or leave byte for byte.
const QByteArray OldBytes = "Fenetre Win :@: 1,2\nSlider Transp :@: 99\n";

// Repeats one formatted ASCII line until the text holds at least the given number of characters;
// since the text is ASCII, this is also its UTF-8 byte count, and it may overshoot by less than
// one line.
QString bigText(int bytes)
{
    QString text;
    while (text.size() < bytes)
        text += Prefs::formatLine(Prefs::Key::CheminImageFond, u"Root:home:dossier:image.png");
    return text;
}

// Exit codes of the full file system child.
enum ChildStatus { ChildOk = 0, ChildWrote = 1, ChildChanged = 2, ChildLeftovers = 3, ChildSetup = 4, ChildSkip = 77 };

// Writes the text to a /proc control file in a single write call and fails if the open fails or
// the write is short.
bool writeProc(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.constData(), text.size()) == text.size();
    ::close(fd);
    return ok;
}

// Own mount namespace, so the small file system vanishes with this process.
bool enterPrivateMountNamespace()
{
    // As root, a mount namespace is enough; making "/" recursively private keeps the later tmpfs
    // mount from propagating to the parent's namespace.
    if (runningAsRoot() && ::unshare(CLONE_NEWNS) == 0)
        return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    // The ids are read before unshare, because inside a new user namespace they stay unmapped
    // until the maps are written.
    const QByteArray uid = QByteArray::number(::geteuid());
    const QByteArray gid = QByteArray::number(::getegid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    // The kernel requires setgroups to be denied before an unprivileged process may write gid_map.
    writeProc("/proc/self/setgroups", "deny");
    // Maps the caller's uid and gid to 0 inside the namespace, one id each, which gives the
    // process the right to mount there.
    return writeProc("/proc/self/uid_map", "0 " + uid + " 1") && writeProc("/proc/self/gid_map", "0 " + gid + " 1")
           && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Runs in the forked child and returns a ChildStatus code. It mounts a 64 KiB tmpfs over the test
// folder, writes the old prefs, takes a snapshot, then tries a 256 KiB save that cannot fit. The
// result is checked for a reported failure, unchanged old bytes and no leftover files.
int fullFileSystemChild(const QString &dir)
{
    if (!enterPrivateMountNamespace())
        return ChildSkip;
    // The tmpfs hides the temporary folder's real content only inside this namespace, so the
    // parent's folder stays untouched.
    if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, "size=64k") != 0)
        return ChildSkip;
    const QString path = Prefs::prefsFilePath(dir);
    if (!writeBytes(path, OldBytes))
        return ChildSetup;
    const auto before = tree(dir);
    // 256 KiB of text against a 64 KiB file system guarantees the write runs out of space
    // part-way.
    if (Prefs::writePrefsFileAtomically(path, bigText(256 * 1024)))
        return ChildWrote;
    if (readBytes(path) != OldBytes)
        return ChildChanged;
    if (tree(dir) != before)
        return ChildLeftovers;
    return ChildOk;
}

} // namespace

// Each test function gets a fresh temporary folder from init(), so no test sees another's files.
class TestPrefsFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void read_data();
    void read();
    void readMissing();
    void readDanglingLink();
    void readNotAFile_data();
    void readNotAFile();
    void readUnreadable();

    void write_data();
    void write();
    void writeKeepsMode();
    void writeOverPipe();
    void writeThroughLink();
    void writeFails_data();
    void writeFails();
    void writeFailsOnFullFileSystem();
    void saveLeftoversRemoved();

private:
    // Replaced in every init(); the previous QTemporaryDir, which by default removes its folder,
    // is destroyed with it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

// Qt runs init() before every test function and every data row.
void TestPrefsFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = Prefs::prefsFilePath(m_dir->path());
    // Every test relies on this fixed file name, including the leftover names in
    // saveLeftoversRemoved.
    QVERIFY(m_path.endsWith(u"/Veilometer Prefs.txt"));
}

// Each row pairs raw file bytes with the lines the reader must return; decoding is UTF-8 and any
// of LF, CR and CRLF ends a line.
void TestPrefsFile::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    // clang-format off
    QTest::newRow("empty file") << QByteArray() << QStringList();
    // The UTF-8 bytes spell the accented letters and the CJK character of the expected line.
    QTest::newRow("UTF-8 names")
        << QByteArray("Chemin Image Fond :@: Donn\xc3\xa9""es:zo\xc3\xab:\xe7\x94\xbb.png\n")
        << QStringList{u"Chemin Image Fond :@: Données:zoë:画.png"_s};
    QTest::newRow("CRLF") << QByteArray("Slider Transp :@: 40\r\nLancer Loupe :@: True\r\n")
                          << QStringList{u"Slider Transp :@: 40"_s, u"Lancer Loupe :@: True"_s};
    QTest::newRow("CR") << QByteArray("Slider Transp :@: 40\rLancer Loupe :@: True\r")
                        << QStringList{u"Slider Transp :@: 40"_s, u"Lancer Loupe :@: True"_s};
    QTest::newRow("no final line end") << QByteArray("Slider Transp :@: 40")
                                       << QStringList{u"Slider Transp :@: 40"_s};
    // clang-format on
    // An editor may add a byte-order mark; the first key must still be found.
    // clang-format off
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbf" "Slider Transp :@: 40\n")
                                     << QStringList{u"Slider Transp :@: 40"_s};
    // An invalid byte becomes U+FFFD in place; it neither splits the line nor drops the line that
    // follows.
    QTest::newRow("invalid UTF-8 stays on its line")
        << QByteArray("Chemin Loupe :@: a\xff" "b\nSlider Transp :@: 40\n")
        << QStringList{u"Chemin Loupe :@: a\ufffdb"_s, u"Slider Transp :@: 40"_s};
    // A multi-byte sequence cut short at the end of the file becomes U+FFFD characters, as the
    // expected line shows, instead of being dropped.
    QTest::newRow("sequence cut short by the end")
        << QByteArray("Slider Transp :@: 40\nChemin Loupe :@: a\xe2\x82")
        << QStringList{u"Slider Transp :@: 40"_s, u"Chemin Loupe :@: a\ufffd\ufffd"_s};
    // clang-format on
}

// Any readable file, empty included, must report that it exists and that the read succeeded.
void TestPrefsFile::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QVERIFY(writeBytes(m_path, bytes));

    const Prefs::ReadResult result = Prefs::readPrefsLines(m_path);
    QVERIFY(result.exists);
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.lines, lines);
}

// A missing file is not an error case: exists is false, ok is false and there are no lines, so the
// caller can tell "no file" apart from a failed read.
void TestPrefsFile::readMissing()
{
    const Prefs::ReadResult result = Prefs::readPrefsLines(m_path);
    QVERIFY(!result.exists);
    QVERIFY(!result.ok);
    QVERIFY(result.lines.isEmpty());
}

// A link whose target is gone reads as a missing file, not as an existing one.
void TestPrefsFile::readDanglingLink()
{
    QVERIFY(QFile::link(m_dir->filePath(u"gone.txt"_s), m_path));
    QVERIFY(!Prefs::readPrefsLines(m_path).exists);
}

void TestPrefsFile::readNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    // clang-format off
    QTest::newRow("folder") << u"folder"_s;
    // clang-format on
    // Opening a pipe for reading would wait for a writer forever.
    // clang-format off
    QTest::newRow("pipe") << u"pipe"_s;
    QTest::newRow("link to a pipe") << u"link to a pipe"_s;
    QTest::newRow("socket") << u"socket"_s;
    // clang-format on
    // Reading a terminal or a device may wait for input just as long.
    // clang-format off
    QTest::newRow("link to a device") << u"link to a device"_s;
    // clang-format on
}

// Builds the row's kind of non-regular entry at the prefs path, then expects the reader to refuse
// it without blocking.
void TestPrefsFile::readNotAFile()
{
    QFETCH(QString, kind);
    // A separate name for the pipe, so that the prefs path itself can be the link to it.
    const QByteArray pipe = QFile::encodeName(m_dir->filePath(u"pipe"_s));
    int socket = -1;
    // Closes the bound socket on every exit, including an early return from a failed QVERIFY.
    const auto closeSocket = qScopeGuard([&socket] {
        if (socket >= 0)
            ::close(socket);
    });
    if (kind == u"folder") {
        QVERIFY(QDir().mkdir(m_path));
        QVERIFY(writeBytes(m_path + u"/inside.txt"_s, "Slider Transp :@: 40\n"));
    } else if (kind == u"pipe") {
        QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
    } else if (kind == u"link to a pipe") {
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        QVERIFY(QFile::link(QString::fromLocal8Bit(pipe), m_path));
    } else if (kind == u"socket") {
        socket = ::socket(AF_UNIX, SOCK_DGRAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(m_path);
        // sun_path must also hold a terminating NUL; the zero-initialised address supplies it, so
        // memcpy copies only the name's bytes.
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        QCOMPARE(::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    } else {
        // The last row links the prefs path to /dev/zero, a character device that never reaches
        // end of file.
        QVERIFY(QFile::link(u"/dev/zero"_s, m_path));
    }

    // A read that blocks ends the test run here instead of hanging it.
    ::alarm(20);
    const Prefs::ReadResult result = Prefs::readPrefsLines(m_path);
    ::alarm(0);
    // The alarm is cancelled right after the read, so it cannot fire during a later test. Entries
    // that are not regular files count as existing but fail with an error text and no lines.
    QVERIFY(result.exists);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QVERIFY(result.lines.isEmpty());
}

void TestPrefsFile::readUnreadable()
{
    if (runningAsRoot())
        QSKIP("root reads files whatever their permissions");
    QVERIFY(writeBytes(m_path, OldBytes));
    // Write permission only, for the owner alone, so the file exists but cannot be opened for
    // reading.
    QVERIFY(QFile::setPermissions(m_path, QFileDevice::WriteOwner));

    const Prefs::ReadResult result = Prefs::readPrefsLines(m_path);
    QVERIFY(result.exists);
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
}

// A null previous array means no file exists before the save; OldBytes and bigText are non-null,
// so those rows start with a file in place.
void TestPrefsFile::write_data()
{
    QTest::addColumn<QByteArray>("previous");
    QTest::addColumn<QString>("text");

    Prefs::Settings s;
    s.panelTopLeft = QPoint(810, 50);
    s.veilBounds = Prefs::VeilBounds{20, 50, 300, 200};
    s.loupePath = u"Root:usr:bin:veilometer-loupe"_s;
    s.imagePath = u"Données:Users:zoë:画像:maquette.png"_s;
    // One full settings text, reused for every row except the one with an empty text.
    const QString settings = Prefs::formatFile(s);

    // clang-format off
    QTest::newRow("new file") << QByteArray() << settings;
    // The old file is larger than the new text, so any tail left over from it would make the byte
    // comparison fail.
    QTest::newRow("longer file replaced whole") << bigText(8000).toUtf8() << settings;
    QTest::newRow("shorter file replaced") << OldBytes << settings;
    QTest::newRow("empty text") << OldBytes << QString();
    // clang-format on
}

void TestPrefsFile::write()
{
    QFETCH(QByteArray, previous);
    QFETCH(QString, text);
    // isNull, not isEmpty, tells the "new file" row apart from the others.
    if (!previous.isNull())
        QVERIFY(writeBytes(m_path, previous));

    QString error;
    QVERIFY2(Prefs::writePrefsFileAtomically(m_path, text, &error), qPrintable(error));

    const QByteArray bytes = readBytes(m_path);
    QCOMPARE(bytes, text.toUtf8());
    // The writer adds no byte-order mark, even though the reader accepts one.
    QVERIFY(!bytes.startsWith("\xef\xbb\xbf"));
    // Only the prefs file may remain in the folder: a temporary file from the save must be gone.
    QCOMPARE(tree(m_dir->path()).keys(), QStringList{u"Veilometer Prefs.txt"_s});

    // The reader takes back exactly what the writer wrote.
    const Prefs::ReadResult back = Prefs::readPrefsLines(m_path);
    QVERIFY(back.ok);
    // The expected lines come from splitLines, the same splitting the reader must apply.
    QCOMPARE(back.lines, Prefs::splitLines(text));
}

// Under umask 022, a new file is expected to be 0644; once it is changed to 0600, a second save
// must keep 0600 instead of recreating the file with the umask default.
void TestPrefsFile::writeKeepsMode()
{
    const mode_t oldMask = ::umask(022);
    // Restores the process umask even if a check below returns early.
    const auto restore = qScopeGuard([oldMask] { ::umask(oldMask); });

    QVERIFY(Prefs::writePrefsFileAtomically(m_path, u"a\n"_s));
    QCOMPARE(fileMode(m_path), mode_t(0644));

    QVERIFY(QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(Prefs::writePrefsFileAtomically(m_path, u"b\n"_s));
    QCOMPARE(fileMode(m_path), mode_t(0600));
    QCOMPARE(readBytes(m_path), QByteArray("b\n"));
}

// The save replaces what stands at the file's name by a rename: a pipe there is never opened.
void TestPrefsFile::writeOverPipe()
{
    // A FIFO takes the prefs file's place. Opening it would wait for a reader, so the alarm turns
    // a hang into a failed run.
    QCOMPARE(::mkfifo(QFile::encodeName(m_path).constData(), 0600), 0);
    ::alarm(20);
    QString error;
    const bool written = Prefs::writePrefsFileAtomically(m_path, u"Slider Transp :@: 10\n"_s, &error);
    ::alarm(0);
    QVERIFY2(written, qPrintable(error));
    // After the save, a regular file holding the new text stands where the pipe was.
    QVERIFY(QFileInfo(m_path).isFile());
    QCOMPARE(readBytes(m_path), QByteArray("Slider Transp :@: 10\n"));
}

// Saving through a link must keep the link and put the new content in its target.
void TestPrefsFile::writeThroughLink()
{
    const QString target = m_dir->filePath(u"elsewhere.txt"_s);
    QVERIFY(writeBytes(target, OldBytes));
    QVERIFY(QFile::link(target, m_path));

    QVERIFY(Prefs::writePrefsFileAtomically(m_path, u"new\n"_s));
    QVERIFY(QFileInfo(m_path).isSymLink());
    QCOMPARE(readBytes(target), QByteArray("new\n"));
}

void TestPrefsFile::writeFails_data()
{
    QTest::addColumn<QString>("kind");
    // clang-format off
    QTest::newRow("folder is a file") << u"folder is a file"_s;
    QTest::newRow("folder missing") << u"folder missing"_s;
    QTest::newRow("a folder in place of the file") << u"a folder in place of the file"_s;
    QTest::newRow("read-only folder") << u"read-only folder"_s;
    // clang-format on
    // Writes stop part-way, as on a full disk; works for root too.
    // clang-format off
    QTest::newRow("file size limit") << u"file size limit"_s;
    // clang-format on
}

// Each row sets up a way for the save to fail, snapshots the folder, then requires a false result,
// a non-empty error and an identical folder.
void TestPrefsFile::writeFails()
{
    QFETCH(QString, kind);
    const QString dir = m_dir->path();
    QString path = m_path;
    QString text = u"Slider Transp :@: 10\n"_s;
    // The old prefs file is written first, so the snapshot includes a file that the failed save
    // must leave untouched.
    QVERIFY(writeBytes(m_path, OldBytes));

    rlimit oldLimit{};
    struct sigaction oldAction {};
    bool limited = false;
    // Can be called twice: once explicitly before the checks and again by the guard on an early
    // return. The limited flag makes sure the limit and the signal action are restored only once.
    const auto restore = [&] {
        // Owner read, write and execute are put back so that tree() can list the folder and
        // QTemporaryDir can remove it.
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (limited) {
            ::setrlimit(RLIMIT_FSIZE, &oldLimit);
            ::sigaction(SIGXFSZ, &oldAction, nullptr);
            limited = false;
        }
    };
    const auto restoreOnFailure = qScopeGuard(restore);

    if (kind == u"folder is a file") {
        // The path's parent folder is a regular file, so nothing can be created under it.
        path = m_dir->filePath(u"plain.txt"_s) + u"/Veilometer Prefs.txt"_s;
        QVERIFY(writeBytes(m_dir->filePath(u"plain.txt"_s), OldBytes));
    } else if (kind == u"folder missing") {
        path = m_dir->filePath(u"missing/Veilometer Prefs.txt"_s);
    } else if (kind == u"a folder in place of the file") {
        // The existing file is replaced by a non-empty folder of the same name, which a rename
        // onto that name cannot replace.
        QVERIFY(QFile::remove(m_path));
        QVERIFY(QDir().mkdir(m_path));
        QVERIFY(writeBytes(m_path + u"/inside.txt"_s, OldBytes));
    } else if (kind == u"read-only folder") {
        if (runningAsRoot())
            QSKIP("root writes into read-only folders; the size-limit rows cover root");
        // With read and execute but no write permission, the folder can be listed but no entry can
        // be created in it.
        QVERIFY(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else if (kind == u"file size limit") {
        // 64 KiB of text against a 1024-byte limit makes the write stop part-way.
        text = bigText(64 * 1024);
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        // With SIGXFSZ ignored, going over the limit makes the write fail with an error instead of
        // killing the test process.
        QCOMPARE(::sigaction(SIGXFSZ, &ignore, &oldAction), 0);
        limited = true;
        rlimit small = oldLimit;
        // Only the soft limit is lowered; the hard limit stays as it was, so the old limit can be
        // set again.
        small.rlim_cur = 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    }

    const auto before = tree(dir);
    QString error;
    const bool written = Prefs::writePrefsFileAtomically(path, text, &error);
    // Everything is restored before the checks, so that tree() can read the folder again.
    restore();

    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(tree(dir), before);
}

// The namespace and the mount live only in a forked child; the parent turns the child's exit code
// into a pass, skip or failure.
void TestPrefsFile::writeFailsOnFullFileSystem()
{
    const pid_t pid = ::fork();
    QVERIFY(pid >= 0);
    // _exit ends the child without running the atexit handlers or the test teardown that belong to
    // the parent.
    if (pid == 0)
        ::_exit(fullFileSystemChild(m_dir->path()));
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY(WIFEXITED(status));
    // ChildSetup and any unexpected code both reach the default case.
    switch (WEXITSTATUS(status)) {
    case ChildSkip:
        // QSKIP and QFAIL return from the function, so no case falls through to the next one.
        QSKIP("cannot mount a small file system here");
    case ChildOk:
        break;
    case ChildWrote:
        QFAIL("the write reported success on a full file system");
    case ChildChanged:
        QFAIL("the previous file changed");
    case ChildLeftovers:
        QFAIL("the failed write left files behind");
    default:
        QFAIL("the child could not set up the file system");
    }
}

// What a killed write leaves goes; anything else of a like name stays.
void TestPrefsFile::saveLeftoversRemoved()
{
    const QString dir = m_dir->path();
    QVERIFY(writeBytes(m_path, OldBytes));
    // Leftovers are the exact, case-sensitive file name followed by a dot and six ASCII letters or
    // digits.
    const QStringList leftovers = {u"Veilometer Prefs.txt.AbC9xz"_s, u"Veilometer Prefs.txt.000000"_s};
    for (const QString &name : leftovers)
        QVERIFY(writeBytes(m_dir->filePath(name), "Fenetre Win :@: 1,"));
    // Each kept name breaks the leftover pattern in one way: a suffix of another length, a hyphen,
    // a non-ASCII letter, another base name, or another case.
    const QStringList kept = {u"Veilometer Prefs.txt.bak"_s,         u"Veilometer Prefs.txt.abc12"_s,
                              u"Veilometer Prefs.txt.abc1234"_s,     u"Veilometer Prefs.txt.ab-12c"_s,
                              u"Veilometer Prefs.txt.abc\u00e912"_s, u"Other.txt.AbC9xz"_s,
                              u"veilometer prefs.txt.AbC9xz"_s};
    for (const QString &name : kept)
        QVERIFY(writeBytes(m_dir->filePath(name), "x"));
    // A folder and a link with six-character suffixes must also stay, because only regular files
    // count as leftovers.
    QVERIFY(QDir(dir).mkdir(u"Veilometer Prefs.txt.Folder"_s));
    const QString target = m_dir->filePath(u"target.txt"_s);
    QVERIFY(writeBytes(target, "keep"));
    QVERIFY(QFile::link(target, m_dir->filePath(u"Veilometer Prefs.txt.Link01"_s)));

    auto expected = tree(dir);
    for (const QString &name : leftovers)
        expected.remove(name);

    // The count returned equals the number of files removed, here 2; a second call finds none.
    QCOMPARE(Prefs::removeSaveLeftovers(dir), int(leftovers.size()));
    QCOMPARE(tree(dir), expected);
    QCOMPARE(Prefs::removeSaveLeftovers(dir), 0);
}

QTEST_GUILESS_MAIN(TestPrefsFile)
#include "tst_prefsfile.moc"
