#pragma once

#include "gui/platform/InstanceClaim.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>

class QObject;
class QWidget;

// Everything the program asks of the system goes through this interface: the real
// implementation talks to Qt and X11, the recording double lets widget tests run headless.
namespace platform {

class HttpClient;

struct Volume {
    QString mountPoint;   // absolute POSIX path, no trailing '/' except for "/"
    QString name;         // label, else last component of the mount point, "Root" for an unlabelled "/"
    qint16 refNum = 0;    // identifies the mount; unique per mount point
};

struct AlertRequest {
    QString message;
    QString explanation;  // empty: none
    QString action;       // empty: the platform's default caption
    QString cancel;       // empty: no such button
    QString alternate;    // empty: no such button
    int icon = 0;         // 0 note, 1 failure
};

// What the window manager may offer on a window's frame besides moving it.
struct WindowFunctions {
    bool resize = false;
    bool minimize = false;
    bool maximize = false;
    bool close = false;
};

struct OpenFileRequest {
    QString title;
    QString startFolder;
    QStringList nameFilters;  // as QFileDialog takes them
    // The first filter also shows every file that can be run, whatever its name.
    bool executablesToo = false;
};

// What the system says to the program, delivered on the event loop. One object for the process,
// whichever platform is installed, so that connections survive a test's change of double.
class SystemEvents : public QObject {
    Q_OBJECT
signals:
    // The system asks the program to end: SIGTERM, SIGINT, SIGHUP, the end of the session.
    void terminationRequested();
    // Another start of the program asked this one to come to the front.
    void activationRequested();
};

class Platform {
public:
    virtual ~Platform() = default;

    // The one instance in use; a real one is made on first use unless a test installed its own.
    // This is the program's one global accessor below the application object.
    static Platform &get();
    // Takes ownership; replaces (and deletes) the previous instance.
    static void install(Platform *platform);

    static SystemEvents &events();
    // From now on, the system's requests to end arrive as SystemEvents::terminationRequested.
    virtual void watchTermination() = 0;

    // Sound and time
    virtual void beep() = 0;
    virtual quint64 ticks() = 0;              // 60 a second, monotonic
    virtual void sleepMs(int ms) = 0;         // the thread sleeps; no events are handled
    virtual void processEvents() = 0;

    // Keyboard state at this moment, not the state recorded with an event
    virtual bool altKey() = 0;                // Option
    virtual bool shiftKey() = 0;
    virtual bool ctrlKey() = 0;               // Command
    virtual bool spaceKey() = 0;

    // Clipboard and URLs
    virtual void setClipboardText(const QString &text) = 0;
    virtual void openUrl(const QUrl &url) = 0;

    // The network: a new HTTP client, owned by parent
    virtual HttpClient *makeHttpClient(QObject *parent) = 0;

    // Dialogs
    virtual void messageBox(const QString &text) = 0;                // plain message box
    virtual int alert(const AlertRequest &request) = 0;              // 1 action, 2 cancel, 3 alternate, 0 none
    virtual QString chooseFile(const OpenFileRequest &request) = 0;  // empty when cancelled

    // Cursors
    virtual void setApplicationArrowCursor() = 0;
    virtual void clearApplicationCursor() = 0;
    virtual void setWindowArrowCursor(QWidget *window) = 0;
    virtual void setWindowPointingHandCursor(QWidget *window) = 0;

    // Windows
    virtual void setWindowOpacity(QWidget *window, double alpha) = 0;
    // Keeps floating above owner, also while owner covers the screen.
    virtual void keepAbove(QWidget *floating, QWidget *owner) = 0;
    virtual void clearWindowTitle(QWidget *window) = 0;  // a truly empty title (Qt puts the program name in)
    virtual void activateThisProgram() = 0;   // raise our visible windows, activate the panel
    // Frame buttons and window-manager functions, refused through the hints wherever honoured.
    virtual void setWindowFunctions(QWidget *window, const WindowFunctions &functions) = 0;
    // Clicks go through the window to what lies under it.
    virtual void setInputTransparent(QWidget *window, bool transparent) = 0;
    // Per-window opacity shows only while a compositing manager runs.
    virtual bool compositorRunning() = 0;
    // A non-modal note in the program's dialog style, without a title.
    virtual void showNote(const QString &text) = 0;
    // True the first time it is asked about what on this user account, false ever after.
    virtual bool firstTime(const QString &what) = 0;
    // Whether this is the one running copy; a copy that answers has been asked to come to the
    // front (SystemEvents::activationRequested in that one).
    virtual InstanceClaim claimSingleInstance() = 0;
    virtual QRect mainScreenGeometry() = 0;
    // The largest width and the largest height over the screens, in device pixels: no more of a
    // picture laid from a window's corner can ever show.
    virtual QSize largestScreenSize() = 0;

    // Folders; empty when there is none
    virtual QString preferencesFolder() = 0;  // the user's configuration folder, made when missing
    virtual bool makeFolder(const QString &path) = 0;  // with its parents, private (0700); false on failure
    virtual QString picturesFolder() = 0;
    virtual QString documentsFolder() = 0;
    virtual QString applicationsFolder() = 0;
    virtual QString applicationDirPath() = 0;
    virtual QString executablePath() = 0;

    // Volumes, in the mount table's order
    virtual QList<Volume> mountedVolumes() = 0;

    // Other programs, started without a shell and named as a command names them: a path, or a
    // bare name found through PATH. A launch gives a number that stands for the process it
    // started, 0 when nothing could be started.
    virtual quint64 launchProgram(const QString &program, const QStringList &arguments) = 0;
    // The launched process still runs, or else a process of this user runs program's very file
    // (never matched for a shell, an interpreter or a launcher); never this program.
    virtual bool programRuns(quint64 launched, const QString &program) = 0;
    // SIGTERM to exactly those processes.
    virtual void terminateProgram(quint64 launched, const QString &program) = 0;
    // The launched process is no longer followed.
    virtual void forgetLaunch(quint64 launched) = 0;

    // Ends the event loop with this status
    virtual void quit(int status) = 0;
};

} // namespace platform
