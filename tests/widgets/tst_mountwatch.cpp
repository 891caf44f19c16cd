// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/linux/MountWatch.h"
#include "gui/platform/linux/XdgFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/mount.h>

// The mounted volumes are read again exactly when the mount table changes: a volume mounted or
// unmounted while the program runs is seen at the next question.

class TestMountWatch : public QObject {
    Q_OBJECT
private slots:
    void volumesFollowMountsAndUnmounts()
    {
        QTemporaryDir dir;
        const QByteArray target = QFile::encodeName(dir.path());
        platform::MountWatch watch;
        platform::XdgFolders folders;
        QVERIFY(watch.changed());
        QVERIFY(!watch.changed());
        const auto mountedAt = [&] {
            for (const platform::Volume &v : folders.mountedVolumes())
                if (QDir(v.mountPoint) == QDir(dir.path()))
                    return true;
            return false;
        };
        QVERIFY(!mountedAt());
        QVERIFY(!mountedAt()); // the second answer comes from what was read

        if (::mount("veilometer-test", target.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP(qPrintable(QStringLiteral("cannot mount here: %1").arg(QString::fromLocal8Bit(strerror(errno)))));
        const bool changedOnMount = watch.changed();
        const bool seenMounted = mountedAt();
        QVERIFY(::umount(target.constData()) == 0);
        QVERIFY(changedOnMount);
        QVERIFY(seenMounted);
        QVERIFY(watch.changed());
        QVERIFY(!watch.changed());
        QVERIFY(!mountedAt());
    }
};

QTEST_GUILESS_MAIN(TestMountWatch)

#include "tst_mountwatch.moc"
