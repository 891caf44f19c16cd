/*
 * Platform on Qt and X11: most calls go straight to Qt, xcb or a helper, and a few keep state
 * across calls. The clock starts in the constructor, the single-instance socket appears at the
 * first claim and dies with the object, and the volume list is cached between mount changes.
 */
#pragma once

#include "gui/platform/MountWatch.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Processes.h"

#include <QElapsedTimer>

namespace platform {

class SingleInstance;
class SpaceKeyState;

// The real system: Qt on X11 (xcb), with /proc for other programs.
class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    void watchTermination() override;
    void beep() override;
    quint64 ticks() override;
    void sleepMs(int ms) override;
    void processEvents() override;

    bool altKey() override;
    bool shiftKey() override;
    bool ctrlKey() override;
    bool spaceKey() override;

    void setClipboardText(const QString &text) override;
    void openUrl(const QUrl &url) override;
    HttpClient *makeHttpClient(QObject *parent) override;

    void messageBox(const QString &text) override;
    int alert(const AlertRequest &request) override;
    QString chooseFile(const OpenFileRequest &request) override;

    void setApplicationArrowCursor() override;
    void clearApplicationCursor() override;
    void setWindowArrowCursor(QWidget *window) override;
    void setWindowPointingHandCursor(QWidget *window) override;

    void setWindowOpacity(QWidget *window, double alpha) override;
    void keepAbove(QWidget *floating, QWidget *owner) override;
    void clearWindowTitle(QWidget *window) override;
    void activateThisProgram() override;
    void setWindowFunctions(QWidget *window, const WindowFunctions &functions) override;
    void setInputTransparent(QWidget *window, bool transparent) override;
    bool compositorRunning() override;
    void showNote(const QString &text) override;
    bool firstTime(const QString &what) override;
    InstanceClaim claimSingleInstance() override;
    QRect mainScreenGeometry() override;
    QSize largestScreenSize() override;

    QString preferencesFolder() override;
    bool makeFolder(const QString &path) override;
    QString picturesFolder() override;
    QString documentsFolder() override;
    QString applicationsFolder() override;
    QString applicationDirPath() override;
    QString executablePath() override;

    QList<Volume> mountedVolumes() override;

    quint64 launchProgram(const QString &program, const QStringList &arguments) override;
    bool programRuns(quint64 launched, const QString &program) override;
    void terminateProgram(quint64 launched, const QString &program) override;
    void forgetLaunch(quint64 launched) override;

    // Asks to exit now and again from the event loop, so an exit requested before the loop starts
    // still ends the program.
    void quit(int status) override;

private:
    // ticks() turns its nanoseconds into sixtieths of a second: 1.5 s gives 1,500,000,000 × 60 /
    // 10⁹ = 90.
    QElapsedTimer m_clock;
    SpaceKeyState *m_space = nullptr;
    // Set only once a private runtime folder exists; its activation requests are forwarded to
    // SystemEvents.
    SingleInstance *m_instance = nullptr;
    MountWatch m_mounts;
    LaunchedProcesses m_processes;
    // Returned as is while m_mounts reports no change; refNums run -1, -2, … in reading order.
    QList<Volume> m_volumes;  // as last read
};

} // namespace platform
