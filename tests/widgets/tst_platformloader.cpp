// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakePlatform.h"

#include "gui/platform/PlatformLoader.h"
#include "gui/platform/qt/QtDesktopWindows.h"
#include "gui/platform/x11/X11DesktopWindows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

using namespace Qt::StringLiterals;

// Which implementation of each role serves: the one the loader chose for the window system, or
// a test's own while it is installed; and what Qt alone does for the windows without X11.
class TestPlatformLoader : public QObject {
    Q_OBJECT
private slots:
    // Checks which desktop implementation the loader picks when Qt runs without X11, and that the
    // same object is handed out each time.
    void withoutX11QtAloneServesTheWindows();
    void installedDoublesServeUntilTheyGo();
    void qtAloneMakesWindowsTransparentForInput();
    void qtAloneSetsOpacityAndOwner();
};

// Checks which desktop implementation serves on Qt's offscreen platform. The dynamic casts to the
// concrete classes tell which one the loader chose, and the last comparison holds it to a single
// object for the life of the program.
void TestPlatformLoader::withoutX11QtAloneServesTheWindows()
{
    // Every check below depends on the test running on Qt's offscreen platform, where there is no
    // X11 connection to choose.
    QCOMPARE(QGuiApplication::platformName(), u"offscreen"_s);
    platform::DesktopWindows &desktop = platform::desktop();
    QVERIFY(dynamic_cast<platform::QtDesktopWindows *>(&desktop));
    QVERIFY(!dynamic_cast<platform::X11DesktopWindows *>(&desktop));
    QVERIFY(!desktop.compositorRunning());
    // The same one at every use.
    QCOMPARE(&platform::desktop(), &desktop);
}

void TestPlatformLoader::installedDoublesServeUntilTheyGo()
{
    // The real implementations are taken before the double exists, so that after it goes the
    // accessors can be compared with them by address.
    platform::Dialogs *realDialogs = &platform::dialogs();
    platform::DesktopWindows *realDesktop = &platform::desktop();
    platform::System *realSystem = &platform::system();
    platform::Folders *realFolders = &platform::folders();
    platform::Network *realNetwork = &platform::network();
    platform::ProcessControl *realProcesses = &platform::processes();
    {
        platform::FakePlatform fake;
        // Each fake member is cast to its role's base type, so the addresses compared are those of
        // the same base subobject that the accessor hands out.
        QCOMPARE(&platform::dialogs(), static_cast<platform::Dialogs *>(&fake.dialogs));
        QCOMPARE(&platform::desktop(), static_cast<platform::DesktopWindows *>(&fake.desktop));
        QCOMPARE(&platform::system(), static_cast<platform::System *>(&fake.system));
        QCOMPARE(&platform::folders(), static_cast<platform::Folders *>(&fake.folders));
        QCOMPARE(&platform::network(), static_cast<platform::Network *>(&fake.network));
        QCOMPARE(&platform::processes(), static_cast<platform::ProcessControl *>(&fake.processes));
        // The calls go through the accessors and not through fake, so the recorded beep and quit
        // code show that the accessors route to the double.
        platform::dialogs().beep();
        platform::system().quit(3);
        QCOMPARE(fake.beeps.size(), 1);
        QCOMPARE(fake.quits, QList<int>{3});
    }
    // Once fake is out of scope, each accessor must return exactly the implementation it returned
    // before.
    QCOMPARE(&platform::dialogs(), realDialogs);
    QCOMPARE(&platform::desktop(), realDesktop);
    QCOMPARE(&platform::system(), realSystem);
    QCOMPARE(&platform::folders(), realFolders);
    QCOMPARE(&platform::network(), realNetwork);
    QCOMPARE(&platform::processes(), realProcesses);
}

void TestPlatformLoader::qtAloneMakesWindowsTransparentForInput()
{
    // The window is shown and exposed first, so that it has a native handle whose flags can be
    // read back.
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    platform::DesktopWindows &desktop = platform::desktop();

    desktop.setInputTransparent(&window, true);
    QVERIFY(window.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    // Kept by the widget too, or Qt would take it back when the window is shown again.
    QVERIFY(window.windowFlags().testFlag(Qt::WindowTransparentForInput));
    // Hiding and showing the window again checks that the flag is still there after a new show,
    // not only straight after it was set.
    window.hide();
    window.show();
    QVERIFY(window.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));

    // Turning the flag off must clear it on both the native handle and the widget, or a later show
    // would bring it back.
    desktop.setInputTransparent(&window, false);
    QVERIFY(!window.windowHandle()->flags().testFlag(Qt::WindowTransparentForInput));
    QVERIFY(!window.windowFlags().testFlag(Qt::WindowTransparentForInput));
}

void TestPlatformLoader::qtAloneSetsOpacityAndOwner()
{
    QWidget owner;
    QWidget floating;
    owner.show();
    floating.show();
    platform::DesktopWindows &desktop = platform::desktop();

    // Opacity goes through the widget, so windowOpacity reads back exactly the value that was set.
    desktop.setWindowOpacity(&owner, 0.4);
    QCOMPARE(owner.windowOpacity(), 0.4);
    // Without X11, keeping a window above another comes down to Qt's transient parent on the
    // native handles.
    desktop.keepAbove(&floating, &owner);
    QCOMPARE(floating.windowHandle()->transientParent(), owner.windowHandle());
    // Nothing to do without X11, and nothing breaks.
    desktop.clearWindowTitle(&floating);
    desktop.setWindowFunctions(&floating, platform::WindowFunctions{true, false, false, true});

    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without X11 both screen queries come from Qt's screens, so the main screen is the primary
    // one and no screen is narrower than it.
    QCOMPARE(desktop.mainScreenGeometry(), screen->geometry());
    QVERIFY(desktop.largestScreenSize().width() >= screen->geometry().width());
}

QTEST_MAIN(TestPlatformLoader)
#include "tst_platformloader.moc"
