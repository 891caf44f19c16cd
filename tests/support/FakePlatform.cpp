#include "FakePlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

// Answers from the double's script, on the event loop like a real transfer.
class FakeHttpClient : public HttpClient {
public:
    FakeHttpClient(FakePlatform &fake, QObject *parent) : HttpClient(parent), m_fake(fake) {}

protected:
    void start(quint64 id, const QUrl &url) override
    {
        m_fake.httpRequests.append(url);
        if (m_fake.httpAnswers.isEmpty())
            return;
        const HttpAnswer answer = m_fake.httpAnswers.dequeue();
        QTimer::singleShot(0, this, [this, id, url, answer] {
            if (answer.isPage)
                finishWithPage(id, url, answer.status, answer.body);
            else
                finishWithError(id, answer.error);
        });
    }
    void cancel(quint64) override { ++m_fake.httpCancels; }

private:
    FakePlatform &m_fake;
};

} // namespace

FakePlatform::FakePlatform()
{
    const QString home = QDir::homePath();
    prefsFolder = home + QStringLiteral("/.config");
    QDir().mkpath(prefsFolder);
    appDir = QCoreApplication::applicationDirPath();
    executable = QCoreApplication::applicationFilePath();
    applications = QStringLiteral("/usr/share/applications");
    volumes.append(Volume{QStringLiteral("/"), QStringLiteral("Root"), -1});
}

void FakePlatform::reset()
{
    *this = FakePlatform();
}

void FakePlatform::beep()
{
    beeps.append(now);
}

quint64 FakePlatform::ticks()
{
    const quint64 t = now;
    now += tickStep;
    return t;
}

void FakePlatform::processEvents()
{
    ++processEventsCalls;
    QCoreApplication::processEvents();
}

void FakePlatform::setClipboardText(const QString &text)
{
    clipboard = text;
    clipboardHistory.append(text);
}

int FakePlatform::alert(const AlertRequest &request)
{
    alerts.append(request);
    if (onAlert)
        onAlert(request);
    return alertAnswers.isEmpty() ? 1 : alertAnswers.dequeue();
}

QString FakePlatform::chooseFile(const OpenFileRequest &request)
{
    fileRequests.append(request);
    if (onChooseFile)
        onChooseFile(request);
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

void FakePlatform::setApplicationArrowCursor()
{
    appCursorForced = true;
    cursorLog.append(QStringLiteral("app-arrow"));
}

void FakePlatform::clearApplicationCursor()
{
    appCursorForced = false;
    cursorLog.append(QStringLiteral("app-clear"));
}

void FakePlatform::setWindowArrowCursor(QWidget *window)
{
    cursorLog.append(QStringLiteral("window-arrow:") + window->objectName());
}

void FakePlatform::setWindowPointingHandCursor(QWidget *window)
{
    cursorLog.append(QStringLiteral("window-hand:") + window->objectName());
}

HttpClient *FakePlatform::makeHttpClient(QObject *parent)
{
    ++httpClientsMade;
    return new FakeHttpClient(*this, parent);
}

void FakePlatform::setWindowOpacity(QWidget *window, double alpha)
{
    window->setWindowOpacity(alpha);
    opacity[window->objectName()] = alpha;
}

void FakePlatform::setWindowFunctions(QWidget *window, const WindowFunctions &f)
{
    functions[window->objectName()] = f;
}

void FakePlatform::setInputTransparent(QWidget *window, bool transparent)
{
    inputTransparent[window->objectName()] = transparent;
}

bool FakePlatform::firstTime(const QString &what)
{
    if (seenBefore.contains(what))
        return false;
    seenBefore.append(what);
    return true;
}

bool FakePlatform::makeFolder(const QString &path)
{
    return QDir().mkpath(path);
}

quint64 FakePlatform::launchProgram(const QString &program, const QStringList &arguments)
{
    launches.append(QStringList{program} + arguments);
    if (onLaunch)
        onLaunch(launches.last());
    if (realProcesses) {
        if (!realTable)
            realTable = std::make_shared<LaunchedProcesses>();
        const quint64 id = realTable->launch(program, arguments);
        if (id != 0)
            launchedPids.append(realTable->pidOf(id));
        return id;
    }
    if (!launchSucceeds)
        return 0;
    const quint64 id = quint64(launches.size());
    if (launchedStayAlive)
        liveLaunches.append(id);
    return id;
}

bool FakePlatform::programRuns(quint64 launched, const QString &program)
{
    processQueries.append(program);
    if (realProcesses)
        return realTable ? realTable->runs(launched, program) : LaunchedProcesses().runs(0, program);
    return (launched != 0 && liveLaunches.contains(launched)) || (!program.isEmpty() && running.contains(program));
}

void FakePlatform::terminateProgram(quint64 launched, const QString &program)
{
    terminated.append(program);
    terminatedLaunches.append(launched);
    if (realProcesses) {
        if (realTable)
            realTable->terminate(launched, program);
        else
            LaunchedProcesses().terminate(0, program);
        return;
    }
    liveLaunches.removeAll(launched);
    running.removeAll(program);
}

void FakePlatform::forgetLaunch(quint64 launched)
{
    if (launched != 0)
        forgottenLaunches.append(launched);
    if (realTable)
        realTable->forget(launched);
}

FakePlatform &installFakePlatform()
{
    auto *fake = new FakePlatform;
    Platform::install(fake);
    return *fake;
}

} // namespace platform
