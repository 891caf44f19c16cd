// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "Files.h"
#include "Sandbox.h"
#include "TestMain.h"

#include "gui/app/MenuBar1.h"
#include "gui/magnifier/Magnifier.h"
#include "gui/panel/PanelSettings.h"
#include "gui/panel/WinMain.h"
#include "gui/veil/WinTransp.h"

#include <QFile>

using namespace Qt::StringLiterals;
using veiltest::fileBytes;
using veiltest::prefsFile;
using veiltest::writeSettings;

// The settings object on its own, over a panel, a veil and a magnifier that nothing else is
// wired to: the paths it takes line by line into the magnifier and the panel, and what it writes
// from them. The windows' places and the file's form are tst_settings' and the unit tests'.

namespace {

// The ":"-path the settings file stores for a POSIX path on the volume "Root" at "/".
QString storedPath(const QString &posixPath) { return u"Root"_s + QString(posixPath).replace(u'/', u':'); }

// What the settings act on, made as the application makes them, but connected to nothing.
struct Parts {
    WinTransp veil;
    WinMain panel{veiltest::menuBar().panelMenus()};
    Magnifier magnifier{veiltest::app().lifecycle()};
    PanelSettings settings{veiltest::app().startupDisk(), panel, veil, magnifier};
};

} // namespace

class TestPanelSettings : public QObject {
    Q_OBJECT
private slots:
    void init();

    void pathsTakenAtTheirLines_data();
    void pathsTakenAtTheirLines();
    void writesWhatTheObjectsHold();
    void writesNothingWithoutAFolder();

private:
    QString at(const QString &relative) const { return m_sandbox.at(relative); }
    veiltest::Sandbox m_sandbox;
};

void TestPanelSettings::init()
{
    m_sandbox.make({u"Applications"_s, u"mockups"_s});
    veiltest::writeBytes(at(u"Applications/zoom"_s), "#!/bin/sh\n");
    veiltest::writeBytes(at(u"mockups/a.png"_s), "not read here\n");
    veiltest::writeBytes(at(u"mockups/b.png"_s), "not read here\n");
    veiltest::app().lifecycle().setState(Lifecycle::State::Starting);
    // The start-up disk, without which there is no default magnifier.
    veiltest::app().findStartupDisk();
}

void TestPanelSettings::pathsTakenAtTheirLines_data()
{
    QTest::addColumn<QStringList>("lines"); // "<sandbox>" stands for the sandbox's ":"-path
    QTest::addColumn<QString>("magnifier"); // relative to the sandbox; empty: the default
    QTest::addColumn<QString>("picture");   // relative to the sandbox; "Pictures" by default

    // clang-format off
    QTest::newRow("none: the defaults") << QStringList() << QString() << u"Pictures"_s;
    QTest::newRow("both taken") << QStringList{u"Chemin Loupe :@: <sandbox>:Applications:zoom"_s,
                                               u"Chemin Image Fond :@: <sandbox>:mockups:a.png"_s}
                                << u"Applications/zoom"_s << u"mockups/a.png"_s;
    QTest::newRow("missing: the defaults stay") << QStringList{u"Chemin Loupe :@: <sandbox>:Applications:gone"_s,
                                                               u"Chemin Image Fond :@: <sandbox>:mockups:gone.png"_s}
                                                << QString() << u"Pictures"_s;
    QTest::newRow("a later missing path keeps the earlier one")
        << QStringList{u"Chemin Image Fond :@: <sandbox>:mockups:a.png"_s,
                       u"Chemin Image Fond :@: <sandbox>:mockups:gone.png"_s}
        << QString() << u"mockups/a.png"_s;
    QTest::newRow("a later path that exists wins") << QStringList{u"Chemin Image Fond :@: <sandbox>:mockups:a.png"_s,
                                                                  u"Chemin Image Fond :@: <sandbox>:mockups:b.png"_s}
                                                   << QString() << u"mockups/b.png"_s;
    QTest::newRow("a folder is an item too") << QStringList{u"Chemin Image Fond :@: <sandbox>:mockups"_s}
                                             << QString() << u"mockups"_s;
    // clang-format on
}

void TestPanelSettings::pathsTakenAtTheirLines()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, magnifier);
    QFETCH(QString, picture);
    const QString sandbox = storedPath(m_sandbox.path());
    for (QString &line : lines)
        line.replace(u"<sandbox>"_s, sandbox);
    writeSettings(lines);
    Parts parts;

    QVERIFY(parts.settings.settleFolder());
    QVERIFY(!parts.settings.PrefsCharger());

    // Without a known magnifier the default one beside the program.
    QCOMPARE(parts.magnifier.LoupeElt.path(), magnifier.isEmpty() ? at(u"app/veilometer-loupe"_s) : at(magnifier));
    QCOMPARE(parts.panel.ImgFondElt.path(), at(picture));
    QVERIFY(veiltest::fake().messages.isEmpty());
}

void TestPanelSettings::writesWhatTheObjectsHold()
{
    Parts parts;
    QVERIFY(parts.settings.settleFolder());
    parts.panel.move(300, 200);
    parts.panel.setUnfolded(false);
    parts.panel.setOpacityPercent(35);
    parts.panel.setLoupeChecked(true);
    parts.veil.setGeometry(100, 120, 400, 300);
    parts.magnifier.LoupeElt = FileElement(at(u"Applications/zoom"_s));
    parts.panel.ImgFondElt = FileElement(at(u"mockups/a.png"_s));

    parts.settings.PrefsSauver();

    const QPoint place = parts.panel.geometry().topLeft();
    const QString sandbox = storedPath(m_sandbox.path());
    QCOMPARE(QString::fromUtf8(fileBytes(prefsFile())), u"Fenetre Win :@: %1,%2\n"
                                                        u"Disclos Triangle :@: False\n"
                                                        u"Slider Transp :@: 35\n"
                                                        u"WinTransp PleinEcran :@: False\n"
                                                        u"Fenetre Transp :@: 100,120,400,300\n"
                                                        u"Lancer Loupe :@: True\n"
                                                        u"Chemin Loupe :@: %3:Applications:zoom\n"
                                                        u"Chemin Image Fond :@: %3:mockups:a.png\n"_s.arg(place.x())
                                                            .arg(place.y())
                                                            .arg(sandbox));
}

void TestPanelSettings::writesNothingWithoutAFolder()
{
    platform::FakePlatform &fake = veiltest::fake();
    // The folder for the settings would have to go under a plain file.
    veiltest::writeBytes(at(u"plain"_s), "a file\n");
    fake.prefsFolder.clear();
    fake.appDir = at(u"plain/app"_s);
    const QStringList before = veiltest::tree(m_sandbox.path());
    Parts parts;

    QVERIFY(!parts.settings.settleFolder());
    parts.settings.PrefsSauver();

    QCOMPARE(veiltest::tree(m_sandbox.path()), before);
    QVERIFY(fake.messages.isEmpty());
    QVERIFY(fake.beeps.isEmpty());
}

VEIL_TEST_MAIN(TestPanelSettings)
#include "tst_panelsettings.moc"
