#pragma once

#include "gui/platform/HttpClient.h"
#include "gui/platform/Platform.h"
#include "gui/platform/Processes.h"

#include <QMap>
#include <QPointer>
#include <QQueue>
#include <functional>
#include <memory>

namespace platform {

// One scripted answer of the double's HTTP client.
struct HttpAnswer {
    static HttpAnswer page(int status, const QByteArray &body) { return {true, status, body, 0}; }
    static HttpAnswer failure(int code) { return {false, 0, {}, code}; }
    bool isPage = true;
    int status = 200;
    QByteArray body;
    int error = 0;
};

// Recording double for headless tests: remembers what the program asked of the system and
// answers from a script.
class FakePlatform : public Platform {
public:
    FakePlatform();

    // Back to the state a new double starts in: no records, no scripted answers, the default
    // folders, keys, clock and screen.
    void reset();

    // Scripted state
    bool alt = false, shift = false, ctrl = false, space = false;
    quint64 now = 1000;        // current tick
    quint64 tickStep = 1;      // each reading of the clock advances it by this much
    QQueue<int> alertAnswers;  // next answers of alert(); 1 when empty
    QQueue<QString> fileAnswers;  // next answers of chooseFile(); cancel when empty
    QRect screen{0, 0, 1920, 1080};
    QSize largestScreen{1920, 1080};  // in device pixels, over all screens
    QString prefsFolder, pictures, documents, applications, appDir, executable;
    QList<Volume> volumes;
    // Other programs, named as a command names them. A search finds the programs in running;
    // a launch is numbered from 1 and its process runs until asked to quit, unless
    // launchedStayAlive is false (a launcher that ends at once).
    QStringList running;
    bool launchSucceeds = true;
    bool launchedStayAlive = true;
    QList<quint64> liveLaunches;      // launched processes that still run
    // Launches, questions and quit requests go to real processes (and are still recorded).
    bool realProcesses = false;
    std::shared_ptr<LaunchedProcesses> realTable;  // made at the first use
    bool compositor = true;           // a compositing manager runs
    bool otherInstance = false;       // another copy of the program runs
    QStringList seenBefore;           // what firstTime() answers false for
    std::function<void(const AlertRequest &)> onAlert;  // runs while the "dialog" is up
    std::function<void(const OpenFileRequest &)> onChooseFile;  // likewise for the file dialog
    std::function<void(const QStringList &)> onLaunch;  // runs for each launch (program, arguments)
    // Answers of the HTTP clients, one per request in turn, delivered on the event loop; a
    // request finds none left stays pending.
    QQueue<HttpAnswer> httpAnswers;

    // Records
    QList<quint64> beeps;             // tick of each beep
    int processEventsCalls = 0;
    QStringList keyQueries;           // "alt", "shift", "ctrl", "space": each look at the keyboard
    QStringList messages;
    QList<AlertRequest> alerts;
    QList<OpenFileRequest> fileRequests;
    QList<QUrl> urls;
    QList<QUrl> httpRequests;         // every GET, in order
    int httpCancels = 0;              // pending requests dropped for a new one
    int httpClientsMade = 0;
    QStringList clipboardHistory;
    QString clipboard;
    QStringList cursorLog;            // "app-arrow", "app-clear", "window-arrow:<objectName>"
    bool appCursorForced = false;
    QMap<QString, double> opacity;    // window objectName -> last alpha
    int activations = 0;
    QList<QStringList> launches;      // program followed by its arguments
    QStringList terminated;           // programs asked to quit
    QList<quint64> terminatedLaunches;  // with the launch number given each time (0: none)
    QStringList processQueries;       // programs asked about with programRuns()
    QList<quint64> forgottenLaunches;
    QList<qint64> launchedPids;       // with real processes: each one started
    QList<int> quits;
    QStringList notes;                // texts of showNote()
    QMap<QString, bool> inputTransparent;  // window objectName -> last state
    QMap<QString, WindowFunctions> functions;  // window objectName -> last functions

    // The system asks the program to end, as a signal or a logout would.
    void requestTermination() { emit events().terminationRequested(); }
    int sleptMs = 0;

    void watchTermination() override {}
    void beep() override;
    quint64 ticks() override;
    void sleepMs(int ms) override { sleptMs += ms; }
    void processEvents() override;
    bool altKey() override { keyQueries.append(QStringLiteral("alt")); return alt; }
    bool shiftKey() override { keyQueries.append(QStringLiteral("shift")); return shift; }
    bool ctrlKey() override { keyQueries.append(QStringLiteral("ctrl")); return ctrl; }
    bool spaceKey() override { keyQueries.append(QStringLiteral("space")); return space; }
    void setClipboardText(const QString &text) override;
    void openUrl(const QUrl &url) override { urls.append(url); }
    HttpClient *makeHttpClient(QObject *parent) override;
    void messageBox(const QString &text) override { messages.append(text); }
    int alert(const AlertRequest &request) override;
    QString chooseFile(const OpenFileRequest &request) override;
    void setApplicationArrowCursor() override;
    void clearApplicationCursor() override;
    void setWindowArrowCursor(QWidget *window) override;
    void setWindowPointingHandCursor(QWidget *window) override;
    void setWindowOpacity(QWidget *window, double alpha) override;
    void keepAbove(QWidget *, QWidget *) override {}
    void clearWindowTitle(QWidget *) override {}
    void activateThisProgram() override { ++activations; }
    void setWindowFunctions(QWidget *window, const WindowFunctions &f) override;
    void setInputTransparent(QWidget *window, bool transparent) override;
    bool compositorRunning() override { return compositor; }
    void showNote(const QString &text) override { notes.append(text); }
    bool firstTime(const QString &what) override;
    InstanceClaim claimSingleInstance() override
    {
        return otherInstance ? InstanceClaim{InstanceClaim::Outcome::HandedOver, 0, {}} : InstanceClaim{};
    }
    QRect mainScreenGeometry() override { return screen; }
    QSize largestScreenSize() override { return largestScreen; }
    QString preferencesFolder() override { return prefsFolder; }
    bool makeFolder(const QString &path) override;
    QString picturesFolder() override { return pictures; }
    QString documentsFolder() override { return documents; }
    QString applicationsFolder() override { return applications; }
    QString applicationDirPath() override { return appDir; }
    QString executablePath() override { return executable; }
    QList<Volume> mountedVolumes() override { return volumes; }
    quint64 launchProgram(const QString &program, const QStringList &arguments) override;
    bool programRuns(quint64 launched, const QString &program) override;
    void terminateProgram(quint64 launched, const QString &program) override;
    void forgetLaunch(quint64 launched) override;
    void quit(int status) override { quits.append(status); }
};

// Installs a fresh double for the lifetime of a test and gives it back.
FakePlatform &installFakePlatform();

} // namespace platform
