/*
 * Turns SIGTERM, SIGINT and SIGHUP into calls on the event loop: the handler writes the signal
 * number to one end of a socket pair, and a notifier on the other end reads it and runs the latest
 * handler given.
 */
#include "gui/platform/Signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {
int g_pipe[2] = {-1, -1};

// Only async-signal-safe work here: the event loop picks the request up.
void forward(int signal)
{
    const char byte = char(signal);
    [[maybe_unused]] ssize_t n = ::write(g_pipe[0], &byte, 1);
}
} // namespace

void onTerminationSignal(std::function<void()> handler)
{
    static std::function<void()> current;
    current = std::move(handler);
    // Later calls only swap the handler; the pair, notifier and signal handlers are set up once.
    if (g_pipe[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte;
        [[maybe_unused]] ssize_t n = ::read(g_pipe[1], &byte, 1);
        if (current)
            current();
    });
    struct sigaction action = {};
    action.sa_handler = forward;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace platform
