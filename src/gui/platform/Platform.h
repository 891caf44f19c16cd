/*
 * Forwards each call, unchanged, to the role accessor that owns it, so code still calling
 * Platform::get() reaches the same implementations as code that uses the accessors directly. The
 * facade holds no state: every method asks its accessor again at each call, so an implementation
 * installed by a test, or the one made at first use, serves both paths alike. No order of calls is
 * needed here; the first call that reaches a role makes that role's implementation.
 */
#pragma once

#include "gui/platform/DesktopWindows.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/Folders.h"
#include "gui/platform/Network.h"
#include "gui/platform/ProcessControl.h"
#include "gui/platform/System.h"

namespace platform {

// Temporary: the former one-interface form, forwarding to the roles, for the files not yet
// moved to the role accessors (dialogs(), processes(), desktop(), network(), system(),
// folders()). To be removed once none calls Platform::get().
class Platform {
public:
    static Platform &get();
    // Unlike the methods below, this reaches no role slot: System::events() returns one
    // SystemEvents made at its first use, which install() never replaces, even when a test
    // installs its own System.
    static SystemEvents &events() { return System::events(); }

    void watchTermination() { system().watchTermination(); }
    void beep() { dialogs().beep(); }
    quint64 ticks() { return system().ticks(); }
    void sleepMs(int ms) { system().sleepMs(ms); }
    void processEvents() { system().processEvents(); }
    bool altKey() { return system().altKey(); }
    bool shiftKey() { return system().shiftKey(); }
    bool ctrlKey() { return system().ctrlKey(); }
    bool spaceKey() { return system().spaceKey(); }
    void setClipboardText(const QString &text) { system().setClipboardText(text); }
    void openUrl(const QUrl &url) { network().openUrl(url); }
    // The client belongs to parent; each get() on it cancels a still pending request, whose
    // transfer then reports nothing.
    HttpClient *makeHttpClient(QObject *parent) { return network().makeHttpClient(parent); }
    void messageBox(const QString &text) { dialogs().messageBox(text); }
    int alert(const AlertRequest &request) { return dialogs().alert(request); }
    QString chooseFile(const OpenFileRequest &request) { return dialogs().chooseFile(request); }
    void setApplicationArrowCursor() { desktop().setApplicationArrowCursor(); }
    void clearApplicationCursor() { desktop().clearApplicationCursor(); }
    void setWindowArrowCursor(QWidget *window) { desktop().setWindowArrowCursor(window); }
    void setWindowPointingHandCursor(QWidget *window) { desktop().setWindowPointingHandCursor(window); }
    void setWindowOpacity(QWidget *window, double alpha) { desktop().setWindowOpacity(window, alpha); }
    void keepAbove(QWidget *floating, QWidget *owner) { desktop().keepAbove(floating, owner); }
    void clearWindowTitle(QWidget *window) { desktop().clearWindowTitle(window); }
    void activateThisProgram() { desktop().activateThisProgram(); }
    void setWindowFunctions(QWidget *window, const WindowFunctions &f) { desktop().setWindowFunctions(window, f); }
    void setInputTransparent(QWidget *window, bool transparent) { desktop().setInputTransparent(window, transparent); }
    // desktop() is X11DesktopWindows when x11::available() held at its first use, else
    // QtDesktopWindows, so these window calls do only what the chosen one can.
    bool compositorRunning() { return desktop().compositorRunning(); }
    void showNote(const QString &text) { dialogs().showNote(text); }
    bool firstTime(const QString &what) { return dialogs().firstTime(what); }
    InstanceClaim claimSingleInstance() { return system().claimSingleInstance(); }
    QRect mainScreenGeometry() { return desktop().mainScreenGeometry(); }
    QSize largestScreenSize() { return desktop().largestScreenSize(); }
    QString preferencesFolder() { return folders().preferencesFolder(); }
    bool makeFolder(const QString &path) { return folders().makeFolder(path); }
    QString picturesFolder() { return folders().picturesFolder(); }
    QString documentsFolder() { return folders().documentsFolder(); }
    QString applicationsFolder() { return folders().applicationsFolder(); }
    QString applicationDirPath() { return folders().applicationDirPath(); }
    QString executablePath() { return folders().executablePath(); }
    QList<Volume> mountedVolumes() { return folders().mountedVolumes(); }
    // With LinuxProcessControl this is 0 when nothing could be started, such as a program not
    // found in PATH; otherwise a number counting up from 1 that the calls below take.
    quint64 launchProgram(const QString &program, const QStringList &arguments)
    {
        return processes().launchProgram(program, arguments);
    }
    bool programRuns(quint64 launched, const QString &program) { return processes().programRuns(launched, program); }
    void terminateProgram(quint64 launched, const QString &program) { processes().terminateProgram(launched, program); }
    // With LinuxProcessControl the launch's held pidfd is closed here, so a launch never forgotten
    // keeps its descriptor open.
    void forgetLaunch(quint64 launched) { processes().forgetLaunch(launched); }
    void quit(int status) { system().quit(status); }
};

} // namespace platform
