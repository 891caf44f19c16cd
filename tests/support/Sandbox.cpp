// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Sandbox.h"

#include "Files.h"
#include "TestMain.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace veiltest {

// Each call drops the previous QTemporaryDir, which removes its tree, and makes a new one. QVERIFY
// returns from this function when it fails, so a tree that cannot be made leaves the double
// untouched.
void Sandbox::make(const QStringList &extraFolders)
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    for (const QString &folder : QStringList{u"prefs"_s, u"Pictures"_s, u"Documents"_s, u"app"_s} + extraFolders)
        QVERIFY(QDir().mkpath(at(folder)));
    // Reset comes before the four folder fields are set, so those fields are what the test starts
    // with.
    platform::FakePlatform &fake = veiltest::fake();
    fake.reset();
    fake.prefsFolder = at(u"prefs"_s);
    fake.pictures = at(u"Pictures"_s);
    fake.documents = at(u"Documents"_s);
    fake.appDir = at(u"app"_s);
}

QString prefsFile() { return fake().prefsFolder + u"/Veilometer Prefs.txt"_s; }

// Lines are joined with newlines and one more is added, so {"a", "b"} is written as "a\nb\n" in
// UTF-8.
void writeSettings(const QStringList &lines) { writeBytes(prefsFile(), (lines.join(u'\n') + u'\n').toUtf8()); }

void startWithWindowedVeil(const QStringList &extraLines)
{
    fake().reset();
    writeSettings(QStringList{u"WinTransp PleinEcran :@: False"_s, u"Fenetre Transp :@: 20,50,400,300"_s,
                              u"Slider Transp :@: 60"_s}
                  + extraLines);
    startProgram();
}

} // namespace veiltest
