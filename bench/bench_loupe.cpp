// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One frame of the loupe (capture of the shown area, cells, grid, outline, status line) against
// the floor of any frame: the capture of the same area alone; then the running loupe's CPU use
// while nothing moves and while the pointer moves. Needs an X display: without one it runs
// itself again under xvfb-run, or says why it cannot.

#include "logic/Frame.h"
#include "logic/Layout.h"
#include "logic/Texts.h"
#include "window/QtScreenSource.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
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

void frameAgainstCapture(QtScreenSource &source, const ScreenInfo &screen, int side, int runs)
{
    const QPoint centre = screen.logical.center();
    const QSize view(side, side - statusHeight());
    const Layout layout = layoutFor(view, 8, centre);
    const QRect area = layout.source(deviceRect(screen.logical, screen.ratio));
    QImage frame(side, side, QImage::Format_RGB32);

    std::vector<double> floor, whole;
    for (int i = 0; i < runs; ++i) {
        floor.push_back(millis([&] { (void)source.grab(area, screen); }));
        whole.push_back(millis([&] {
            const QImage capture = source.grab(area, screen);
            paintCells(frame, layout, capture, area.topLeft());
            const QPoint at = centre - area.topLeft();
            paintStatus(frame, view.height(),
                        fitStatus(Status{centre, capture.pixel(at), 8, false}, Language::Choice::French,
                                  QFontMetrics(QGuiApplication::font()), statusTextWidth(side)));
        }));
    }
    // Each frame is paired with the capture measured just before it, so that a busy machine
    // slows both sides of a ratio alike.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < floor.size(); ++i)
        ratios.push_back(whole[i] / floor[i]);
    std::printf("loupe frame %dx%d at 8x (%dx%d screen pixels): %.3f ms, capture alone %.3f ms (medians)\n", side,
                side, area.width(), area.height(), median(whole), median(floor));
    std::printf("loupe/capture %d: %.2f\n", side, median(ratios));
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

void loupeCpu()
{
    QTemporaryDir home;
    QProcess loupe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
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
    std::printf("loupe idle CPU: %.2f %% of one core (20 s, pointer still)\n", idle);
    std::printf("loupe CPU while the pointer moves: %.1f %% of one core (5 s, 60 moves a second)\n", moving);
    loupe.terminate(); // SIGTERM: it saves and quits
    if (!loupe.waitForFinished(5000))
        loupe.kill();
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
    for (int i = 0; i < 20; ++i) // warm up the connection and the caches
        (void)source.grab(QRect(0, 0, 31, 31), *screen);
    frameAgainstCapture(source, *screen, 240, 400);
    frameAgainstCapture(source, *screen, 480, 200);
    loupeCpu();
    return 0;
}
