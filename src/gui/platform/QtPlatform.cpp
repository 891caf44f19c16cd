#include "gui/platform/QtPlatform.h"

#include "gui/platform/FileChooser.h"
#include "gui/platform/Processes.h"
#include "gui/platform/QtHttpClient.h"
#include "gui/platform/Signals.h"
#include "gui/platform/RuntimeFolder.h"
#include "gui/platform/SingleInstance.h"
#include "gui/platform/SpaceKey.h"
#include "gui/platform/X11Window.h"
#include "core/text/Localisation.h"
#include "shared/x11/XcbConnection.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QCloseEvent>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimer>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <QtMath>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace platform {

namespace {
QString existingFolder(QStandardPaths::StandardLocation location)
{
    const QString path = QStandardPaths::writableLocation(location);
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}

// What the program told the window manager about a window, said again whenever the window
// system may have dropped it: Qt writes its own _MOTIF_WM_HINTS when it maps a window or changes
// its flags, and the window manager makes a new frame each time the window is shown.
class WindowHintsKeeper : public QObject {
public:
    explicit WindowHintsKeeper(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
        if (QWindow *handle = window->windowHandle())
            handle->installEventFilter(this);
    }
    static WindowHintsKeeper *of(QWidget *window)
    {
        window->winId();
        auto *keeper = static_cast<WindowHintsKeeper *>(
            window->findChild<QObject *>(QLatin1String(Name), Qt::FindDirectChildrenOnly));
        return keeper ? keeper : new WindowHintsKeeper(window);
    }
    void setFunctions(const WindowFunctions &functions)
    {
        m_functions = functions;
        m_hasFunctions = true;
        x11::setMotifHints(m_window, m_functions);
    }
    void setClickThrough(bool through)
    {
        if (m_clickThrough == through)
            return;
        m_clickThrough = through;
        if (m_hasFunctions)
            x11::setMotifHints(m_window, m_functions);
        x11::setFrameClickThrough(m_window, through);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && m_hasFunctions)
            x11::setMotifHints(m_window, m_functions);
        const bool placed = event->type() == QEvent::Resize || event->type() == QEvent::Move
                            || (event->type() == QEvent::Expose && m_window->windowHandle()
                                && m_window->windowHandle()->isExposed());
        if (placed && m_clickThrough)
            x11::setFrameClickThrough(m_window, true);
        return false;
    }

private:
    static constexpr const char *Name = "veilometer-window-hints";
    QWidget *m_window;
    WindowFunctions m_functions;
    bool m_hasFunctions = false;
    bool m_clickThrough = false;
};

// Where the program remembers what it has told the user once (not settings: facts).
QString stateFolder()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/veilometer");
}

QString volumeName(const QStorageInfo &storage)
{
    const QString label = storage.name();
    if (!label.isEmpty())
        return label;
    const QString root = storage.rootPath();
    if (root == QLatin1String("/"))
        return QStringLiteral("Root");
    return QFileInfo(root).fileName();
}
} // namespace

QtPlatform::QtPlatform() : m_space(new SpaceKeyState)
{
    m_clock.start();
}

QtPlatform::~QtPlatform()
{
    delete m_instance;
    delete m_space;
}

void QtPlatform::beep()
{
    QApplication::beep();
}

quint64 QtPlatform::ticks()
{
    return quint64(m_clock.nsecsElapsed()) * 60 / 1000000000ULL;
}

void QtPlatform::watchTermination()
{
    onTerminationSignal([] { emit Platform::events().terminationRequested(); });
    // Logout: the session manager asks before it ends the program.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &Platform::events(),
                     &SystemEvents::terminationRequested, Qt::UniqueConnection);
}

void QtPlatform::sleepMs(int ms)
{
    QThread::msleep(ulong(ms));
}

void QtPlatform::processEvents()
{
    QCoreApplication::processEvents();
}

bool QtPlatform::altKey()
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
}

bool QtPlatform::shiftKey()
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

bool QtPlatform::ctrlKey()
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

bool QtPlatform::spaceKey()
{
    return m_space->isDown();
}

void QtPlatform::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void QtPlatform::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

HttpClient *QtPlatform::makeHttpClient(QObject *parent)
{
    return new QtHttpClient(parent);
}

void QtPlatform::messageBox(const QString &text)
{
    QMessageBox box;
    box.setText(Localisation::shown(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.winId();
    clearWindowTitle(&box);
    box.exec();
}

namespace {
// Ctrl+C puts the alert's texts on the clipboard, as Qt's message boxes do on other systems: a
// message or a server's notes can be pasted into a mail or a report.
void copyTextOnCtrlC(QMessageBox &box)
{
    auto *copy = new QShortcut(QKeySequence::Copy, &box);
    QObject::connect(copy, &QShortcut::activated, &box, [&box] {
        const QString rule = QStringLiteral("---------------------------\n");
        QString text = rule + box.windowTitle() + u'\n' + rule + box.text() + u'\n' + rule;
        if (!box.informativeText().isEmpty())
            text += box.informativeText() + u'\n' + rule;
        QStringList captions;
        for (QAbstractButton *button : box.buttons())
            captions.append(button->text().remove(u'&'));
        text += captions.join(QStringLiteral("   ")) + u'\n' + rule;
        QGuiApplication::clipboard()->setText(text);
    });
}
// The frame's close box is no button of the alert: it answers none and runs nothing. Qt's
// message box would take it for the escape button, whose action may open a page.
class AlertBox : public QMessageBox {
protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        reject();
    }
};
} // namespace

int QtPlatform::alert(const AlertRequest &request)
{
    AlertBox box;
    box.setIcon(request.icon == 1 ? QMessageBox::Warning : QMessageBox::Information);
    box.setWindowTitle(QString());
    box.setText(Localisation::shown(request.message));
    if (!request.explanation.isEmpty()) {
        box.setInformativeText(Localisation::shown(request.explanation));
        // The explanation may come from a server (release notes): shown as written, never as HTML.
        if (auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setTextFormat(Qt::PlainText);
    }
    QPushButton *action = request.action.isEmpty() ? box.addButton(QMessageBox::Ok)
                                                   : box.addButton(request.action, QMessageBox::AcceptRole);
    box.setDefaultButton(action);
    QPushButton *cancel = nullptr;
    QPushButton *alternate = nullptr;
    if (!request.cancel.isEmpty()) {
        cancel = box.addButton(request.cancel, QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    }
    if (!request.alternate.isEmpty())
        alternate = box.addButton(request.alternate, QMessageBox::DestructiveRole);
    copyTextOnCtrlC(box);
    box.winId();
    clearWindowTitle(&box);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (clicked && clicked == action)
        return 1;
    if (clicked && clicked == cancel)
        return 2;
    if (clicked && clicked == alternate)
        return 3;
    return 0;
}

QString QtPlatform::chooseFile(const OpenFileRequest &request)
{
    if (request.executablesToo)
        return runFileChooser(request);
    return QFileDialog::getOpenFileName(nullptr, request.title, request.startFolder,
                                        request.nameFilters.join(QStringLiteral(";;")));
}

void QtPlatform::setApplicationArrowCursor()
{
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
}

void QtPlatform::clearApplicationCursor()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void QtPlatform::setWindowArrowCursor(QWidget *window)
{
    window->setCursor(Qt::ArrowCursor);
}

void QtPlatform::setWindowPointingHandCursor(QWidget *window)
{
    window->setCursor(Qt::PointingHandCursor);
}

void QtPlatform::setWindowOpacity(QWidget *window, double alpha)
{
    window->setWindowOpacity(alpha);
    // A change made after mapping reaches the X server only with its next request.
    if (xcb_connection_t *c = shared::x11::connection())
        xcb_flush(c);
}

void QtPlatform::clearWindowTitle(QWidget *window)
{
    xcb_connection_t *c = shared::x11::connection();
    if (!c)
        return;
    const auto win = xcb_window_t(window->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    const xcb_atom_t netName = shared::x11::atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = shared::x11::atom(c, "UTF8_STRING");
    if (netName != XCB_ATOM_NONE && utf8 != XCB_ATOM_NONE)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, win, netName, utf8, 8, 0, nullptr);
    xcb_flush(c);
}

void QtPlatform::keepAbove(QWidget *floating, QWidget *owner)
{
    // Window managers put a focused full-screen window above "keep above" windows, but never
    // above its own transients.
    floating->winId();
    owner->winId();
    floating->windowHandle()->setTransientParent(owner->windowHandle());
    // A window manager forgets the link when the owner is unmapped (the veil hidden) and does not
    // look again when it comes back: say it again, on the mapped window too.
    if (floating->isVisible())
        x11::setTransientFor(floating, owner);
}

void QtPlatform::activateThisProgram()
{
    QWidget *panel = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        w->raise();
        if (w->objectName() == QLatin1String("WinMain"))
            panel = w;
    }
    if (panel)
        panel->activateWindow();
}

void QtPlatform::setWindowFunctions(QWidget *window, const WindowFunctions &functions)
{
    WindowHintsKeeper::of(window)->setFunctions(functions);
}

void QtPlatform::setInputTransparent(QWidget *window, bool transparent)
{
    window->winId();
    QWindow *handle = window->windowHandle();
    if (!handle || handle->flags().testFlag(Qt::WindowTransparentForInput) == transparent)
        return;
    // Empties the window's input shape; the window stays mapped. The widget keeps the same flags,
    // so that Qt does not take them back when it shows the window again.
    window->overrideWindowFlags(window->windowFlags().setFlag(Qt::WindowTransparentForInput, transparent));
    handle->setFlag(Qt::WindowTransparentForInput, transparent);
    WindowHintsKeeper::of(window)->setClickThrough(transparent);
    x11::flush();
}

bool QtPlatform::compositorRunning()
{
    return x11::compositorRunning();
}

void QtPlatform::showNote(const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Information, QString(), Localisation::shown(text), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->winId();
    clearWindowTitle(box);
    box->show();
}

bool QtPlatform::firstTime(const QString &what)
{
    const QString folder = stateFolder();
    const QString marker = folder + QLatin1Char('/') + what;
    if (QFileInfo::exists(marker))
        return false;
    // Told once even when the mark cannot be kept: better twice than never.
    if (makeFolder(folder)) {
        QFile file(marker);
        if (file.open(QIODevice::WriteOnly))
            file.close();
    }
    return true;
}

InstanceClaim QtPlatform::claimSingleInstance()
{
    if (!m_instance) {
        const RuntimeFolder folder = privateRuntimeFolder();
        if (folder.path.isEmpty()) {
            InstanceClaim alone;
            alone.problem = folder.problem;
            return alone;
        }
        m_instance = new SingleInstance(folder.path);
        QObject::connect(m_instance, &SingleInstance::activationRequested, &Platform::events(),
                         &SystemEvents::activationRequested);
    }
    return m_instance->claim();
}

QRect QtPlatform::mainScreenGeometry()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QSize QtPlatform::largestScreenSize()
{
    QSize largest(0, 0);
    for (const QScreen *screen : QGuiApplication::screens()) {
        // Rounded up: a fractional scale must not cut off the last row of pixels.
        const QSizeF device = QSizeF(screen->geometry().size()) * screen->devicePixelRatio();
        largest = largest.expandedTo(QSize(qCeil(device.width()), qCeil(device.height())));
    }
    return largest;
}

QString QtPlatform::preferencesFolder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (path.isEmpty())
        return {};
    if (!QFileInfo(path).isDir() && !makeFolder(path))
        return {};
    return path;
}

bool QtPlatform::makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    ::chmod(QFile::encodeName(path).constData(), 0700);
    return true;
}

QString QtPlatform::picturesFolder()
{
    return existingFolder(QStandardPaths::PicturesLocation);
}

QString QtPlatform::documentsFolder()
{
    return existingFolder(QStandardPaths::DocumentsLocation);
}

QString QtPlatform::applicationsFolder()
{
    return QStringLiteral("/usr/share/applications");
}

QString QtPlatform::applicationDirPath()
{
    return QCoreApplication::applicationDirPath();
}

QString QtPlatform::executablePath()
{
    return QCoreApplication::applicationFilePath();
}

QList<Volume> QtPlatform::mountedVolumes()
{
    // Read again only when the kernel says the table changed: a start asks for it several times,
    // and each reading asks the size of every mount.
    if (!m_mounts.changed())
        return m_volumes;
    QList<Volume> volumes;
    const QList<QStorageInfo> mounts = QStorageInfo::mountedVolumes();
    for (const QStorageInfo &storage : mounts) {
        if (!storage.isValid())
            continue;
        Volume v;
        v.mountPoint = storage.rootPath();
        v.name = volumeName(storage);
        // One number per mount point: a bind mount of the same device is its own volume.
        v.refNum = qint16(-1 - volumes.size());
        volumes.append(v);
    }
    m_volumes = volumes;
    return volumes;
}

quint64 QtPlatform::launchProgram(const QString &program, const QStringList &arguments)
{
    return m_processes.launch(program, arguments);
}

bool QtPlatform::programRuns(quint64 launched, const QString &program)
{
    return m_processes.runs(launched, program);
}

void QtPlatform::terminateProgram(quint64 launched, const QString &program)
{
    m_processes.terminate(launched, program);
}

void QtPlatform::forgetLaunch(quint64 launched)
{
    m_processes.forget(launched);
}

void QtPlatform::quit(int status)
{
    QCoreApplication::exit(status);
    // exit() does nothing before the loop runs: the opening may end the program that early.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [status] { QCoreApplication::exit(status); },
                              Qt::QueuedConnection);
}

} // namespace platform
