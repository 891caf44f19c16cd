// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The capture of the loupe's shown area through Qt's grab (the path used before) and through the
// X11 source (MIT-SHM, and its plain GetImage), one whole frame; a loupe window's CPU use on each
// source while the pointer moves at 60 Hz; then the running veilometer-loupe's, pointer still and
// moving; then, under xcompmgr with a full-screen veil over a few windows, the capture of what lies
// beneath the veil and a loupe window's CPU on it. Needs an X display: without one it runs
// itself again under xvfb-run, or says why it cannot.

#include "logic/Frame.h"
#include "logic/Layout.h"
#include "logic/Texts.h"
#include "window/LoupeWindow.h"
#include "window/QtScreenSource.h"
#include "window/X11ScreenSource.h"
#include "window/XcbCapture.h"

#include "shared/x11/BeneathCapture.h"
#include "shared/x11/VeilWindow.h"
#include "shared/x11/XcbConnection.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace loupe;

namespace {

double millis(const std::function<void()> &f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double cpuSeconds(qint64 pid);

// The capture of a loupe's shown area through each path (Qt's grab of the root window, the one
// used before; the X11 source through MIT-SHM; its plain GetImage), then one whole frame.
void captureAndFrame(QtScreenSource &qtSource, XcbCapture &shared, XcbCapture &plain, const ScreenInfo &screen,
                     int side, int runs)
{
    const QPoint centre = screen.logical.center();
    const QSize view(side, side - statusHeight());
    const Layout layout = layoutFor(view, 8, centre);
    const QRect area = layout.source(deviceRect(screen.logical, screen.ratio));
    QImage frame(side, side, QImage::Format_RGB32);

    // Interleaved, so that a busy machine slows every path alike.
    std::vector<double> before, after, direct, whole;
    for (int i = 0; i < runs; ++i) {
        before.push_back(millis([&] { (void)qtSource.grab(area, screen); }));
        after.push_back(millis([&] { (void)shared.grab(area); }));
        direct.push_back(millis([&] { (void)plain.grab(area); }));
        whole.push_back(millis([&] {
            const QImage capture = shared.grab(area);
            paintCells(frame, layout, capture, area.topLeft());
            const QPoint at = centre - area.topLeft();
            paintStatus(frame, view.height(),
                        fitStatus(Status{centre, capture.pixel(at), 8, false}, Language::Choice::French,
                                  QFontMetrics(QGuiApplication::font()), statusTextWidth(side)));
        }));
    }
    std::printf("loupe/capture %d: %.3f ms before (Qt grab), %.3f ms after (MIT-SHM), %.3f ms plain GetImage; "
                "%dx%d screen pixels at 8x (medians)\n",
                side, median(before), median(after), median(direct), area.width(), area.height());
    std::printf("loupe frame %dx%d at 8x: %.3f ms (capture, cells, grid, status line)\n", side, side, median(whole));
}

// CPU of this process, in per cent of one core, while a loupe window on the given source
// follows a pointer moved 60 times a second.
double windowCpu(ScreenSource &source, int seconds)
{
    QTemporaryDir home;
    LoupeWindow window(source, home.filePath(QStringLiteral("Veilometer Loupe.txt")));
    window.setGeometry(900, 600, 240, 240);
    window.show();
    const QPoint origin(200, 200);
    int step = 0;
    QTimer mover;
    QObject::connect(&mover, &QTimer::timeout, [&] {
        QCursor::setPos(origin + QPoint(step % 400, (step / 3) % 300));
        ++step;
    });
    mover.start(16);
    const auto run = [](int ms) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    };
    run(500);
    const double before = cpuSeconds(QCoreApplication::applicationPid());
    QElapsedTimer clock;
    clock.start();
    run(seconds * 1000);
    const double used = cpuSeconds(QCoreApplication::applicationPid()) - before;
    mover.stop();
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.hide();
    return 100.0 * used / (double(clock.elapsed()) / 1000.0);
}

// CPU seconds used so far by a process, from /proc/PID/stat (utime + stime).
double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// where: how the screen lies, for the printed lines ("" or " beneath a full-screen veil").
void loupeCpu(const char *where = "")
{
    QTemporaryDir home;
    QProcess loupe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    // Away from the pointer's path: the loupe does not magnify itself.
    QDir(home.path()).mkpath(QStringLiteral("config"));
    QFile settings(home.filePath(QStringLiteral("config/Veilometer Loupe.txt")));
    if (settings.open(QIODevice::WriteOnly))
        settings.write("Zoom :@: 8\nSize :@: 240, 240\nPlace :@: 900, 600\n");
    settings.close();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    loupe.setProcessEnvironment(env);
    loupe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    loupe.start(QStringLiteral(LOUPE_BIN), {});
    if (!loupe.waitForStarted(5000)) {
        std::printf("loupe CPU: not measured (%s)\n", qPrintable(loupe.errorString()));
        return;
    }
    const qint64 pid = loupe.processId();
    QThread::msleep(2000); // started, shown, and slowed to its idle pace

    const auto measure = [&](int seconds, const std::function<void()> &during) {
        const double before = cpuSeconds(pid);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < seconds * 1000)
            during();
        return 100.0 * (cpuSeconds(pid) - before) / (double(clock.elapsed()) / 1000.0);
    };
    const double idle = measure(20, [] { QThread::msleep(50); });
    const QPoint origin(200, 200);
    int step = 0;
    const double moving = measure(5, [&] {
        QCursor::setPos(origin + QPoint(step % 400, (step / 3) % 300));
        ++step;
        QThread::msleep(16);
    });
    std::printf("veilometer-loupe idle CPU%s: %.2f %% of one core (20 s, pointer still)\n", where, idle);
    std::printf("veilometer-loupe CPU%s while the pointer moves: %.1f %% of one core (5 s, 60 moves a second)\n", where,
                moving);
    loupe.terminate(); // SIGTERM: it saves and quits
    if (!loupe.waitForFinished(5000))
        loupe.kill();
}

// A plain window of one colour, or the veil: translucent over the whole screen and marked.
class Sheet final : public QRasterWindow {
public:
    Sheet(const QRect &place, QColor colour, bool veil) : m_colour(colour)
    {
        if (veil) {
            QSurfaceFormat format;
            format.setAlphaBufferSize(8);
            setFormat(format);
        }
        setFlags(Qt::Window | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint);
        setGeometry(place);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRect(QPoint(), size()), m_colour);
    }

private:
    QColor m_colour;
};

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// What lies beneath a full-screen veil at 60 %, rebuilt from six windows and the background,
// against the screen as it is; then a loupe window's CPU with it.
void beneathVeil(xcb_connection_t *connection, xcb_window_t root, XcbCapture &asItIs, const ScreenInfo &screen)
{
    const QString xcompmgr = QStandardPaths::findExecutable(QStringLiteral("xcompmgr"));
    if (xcompmgr.isEmpty()) {
        std::printf("loupe/capture beneath: not measured (no xcompmgr)\n");
        return;
    }
    QProcess compositor;
    compositor.start(xcompmgr, {});
    if (!compositor.waitForStarted(5000)) {
        std::printf("loupe/capture beneath: not measured (xcompmgr did not start)\n");
        return;
    }
    std::vector<std::unique_ptr<Sheet>> sheets;
    const QRect whole = screen.logical;
    for (int i = 0; i < 6; ++i)
        sheets.push_back(
            std::make_unique<Sheet>(QRect(whole.center() - QPoint(300 - i * 60, 200 - i * 40), QSize(400, 300)),
                                    QColor::fromHsv(i * 60, 200, 220), false));
    sheets.push_back(std::make_unique<Sheet>(whole, QColor(255, 255, 255, 153), true));
    for (auto &sheet : sheets)
        sheet->show();
    shared::x11::markVeil(connection, xcb_window_t(sheets.back()->winId()));
    waitMs(1000); // the compositing manager takes the screen, the windows are drawn

    shared::x11::BeneathCapture beneath(connection, root);
    const QPoint centre = whole.center();
    const QSize view(240, 240 - statusHeight());
    const QRect area = layoutFor(view, 8, centre).source(deviceRect(whole, screen.ratio));
    if (beneath.grab(area).isNull()) {
        std::printf("loupe/capture beneath: not measured (nothing composed: no compositing manager?)\n");
    } else {
        std::vector<double> under, over;
        for (int i = 0; i < 400; ++i) {
            under.push_back(millis([&] { (void)beneath.grab(area); }));
            over.push_back(millis([&] { (void)asItIs.grab(area); }));
        }
        std::printf("loupe/capture beneath 240: %.3f ms rebuilt from beneath a full-screen veil (6 windows, "
                    "background), %.3f ms the screen as it is; %dx%d screen pixels (medians)\n",
                    median(under), median(over), area.width(), area.height());
        X11ScreenSource x11(connection);
        const double cpu = windowCpu(x11, 8);
        std::printf("loupe window 240x240 at 8x beneath the veil, pointer moving at 60 Hz: %.1f %% of one core\n", cpu);
        loupeCpu(" beneath a full-screen veil");
    }
    sheets.clear();
    compositor.terminate();
    if (!compositor.waitForFinished(3000))
        compositor.kill();
}

// No display: run again under a private Xvfb.
int underXvfb(int argc, char **argv)
{
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty()) {
        std::printf("loupe benchmarks skipped: no DISPLAY and no xvfb-run\n");
        return 0;
    }
    std::vector<std::string> args{xvfbRun.toStdString(), "-a", "-s", "-screen 0 1280x1024x24", argv[0]};
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    std::vector<char *> raw;
    for (auto &a : args)
        raw.push_back(a.data());
    raw.push_back(nullptr);
    std::fflush(stdout);
    ::execv(raw[0], raw.data());
    std::printf("loupe benchmarks skipped: could not start xvfb-run\n");
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return underXvfb(argc, argv);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QtScreenSource source;
    const auto screen = source.screenAt(QGuiApplication::primaryScreen()->geometry().center());
    if (!screen) {
        std::printf("loupe benchmarks skipped: no screen\n");
        return 0;
    }
    xcb_connection_t *connection = shared::x11::connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    XcbCapture shared(connection, root), plain(connection, root);
    plain.avoidSharedMemory();
    for (int i = 0; i < 20; ++i) { // warm up the connection and the caches
        (void)source.grab(QRect(0, 0, 31, 31), *screen);
        (void)shared.grab(QRect(0, 0, 31, 31));
        (void)plain.grab(QRect(0, 0, 31, 31));
    }
    captureAndFrame(source, shared, plain, *screen, 240, 400);
    captureAndFrame(source, shared, plain, *screen, 480, 200);
    if (!shared.sharedMemory())
        std::printf("(this X server offers no MIT-SHM: the 'after' figures are the plain request's)\n");

    // The same window and loop on each source: only the capture differs.
    const double qtCpu = windowCpu(source, 8);
    X11ScreenSource x11(connection);
    const double x11Cpu = windowCpu(x11, 8);
    std::printf("loupe window 240x240 at 8x, pointer moving at 60 Hz: %.1f %% of one core before (Qt grab), "
                "%.1f %% after (MIT-SHM)\n",
                qtCpu, x11Cpu);
    loupeCpu();
    beneathVeil(connection, root, shared, *screen);
    return 0;
}
