// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Moves mutter's pointer through its remote-desktop service, for tests over native Wayland
// windows, where no X tool reaches. Reads "move X Y" lines (screen coordinates of the primary
// monitor) on standard input and answers "ok" or "error ..." for each; "ready" once the session
// runs. The session lives as long as this process's bus connection, so it stays up until
// standard input closes.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QTextStream>

namespace {

const QString RemoteService = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString CastService = QStringLiteral("org.gnome.Mutter.ScreenCast");

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

template<typename T> bool failed(const QDBusReply<T> &reply, const char *what)
{
    if (reply.isValid())
        return false;
    out() << "error " << what << ": " << reply.error().message() << Qt::endl;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        out() << "error no session bus: " << bus.lastError().message() << Qt::endl;
        return 1;
    }

    QDBusInterface remote(RemoteService, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), RemoteService, bus);
    const QDBusReply<QDBusObjectPath> remotePath = remote.call(QStringLiteral("CreateSession"));
    if (failed(remotePath, "CreateSession"))
        return 1;
    const QString sessionInterface = RemoteService + QStringLiteral(".Session");
    QDBusInterface session(RemoteService, remotePath.value().path(), sessionInterface, bus);
    QDBusInterface sessionProperties(RemoteService, remotePath.value().path(),
                                     QStringLiteral("org.freedesktop.DBus.Properties"), bus);
    const QDBusReply<QDBusVariant> id =
        sessionProperties.call(QStringLiteral("Get"), sessionInterface, QStringLiteral("SessionId"));
    if (failed(id, "SessionId"))
        return 1;

    // Absolute motion is in a stream's coordinates: a screen cast of the primary monitor tied
    // to the session gives screen coordinates.
    QDBusInterface cast(CastService, QStringLiteral("/org/gnome/Mutter/ScreenCast"), CastService, bus);
    const QVariantMap castOptions{{QStringLiteral("remote-desktop-session-id"), id.value().variant().toString()}};
    const QDBusReply<QDBusObjectPath> castPath = cast.call(QStringLiteral("CreateSession"), castOptions);
    if (failed(castPath, "ScreenCast.CreateSession"))
        return 1;
    QDBusInterface castSession(CastService, castPath.value().path(), CastService + QStringLiteral(".Session"), bus);
    const QDBusReply<QDBusObjectPath> stream =
        castSession.call(QStringLiteral("RecordMonitor"), QString(), QVariantMap());
    if (failed(stream, "RecordMonitor"))
        return 1;
    const QDBusReply<void> started = session.call(QStringLiteral("Start"));
    if (failed(started, "Start"))
        return 1;
    out() << "ready" << Qt::endl;

    QTextStream in(stdin);
    QString line;
    while (in.readLineInto(&line)) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool xOk = false, yOk = false;
        const double x = words.value(1).toDouble(&xOk), y = words.value(2).toDouble(&yOk);
        if (words.size() != 3 || words[0] != QLatin1String("move") || !xOk || !yOk) {
            out() << "error not understood: " << line << Qt::endl;
            continue;
        }
        const QDBusReply<void> moved =
            session.call(QStringLiteral("NotifyPointerMotionAbsolute"), stream.value().path(), x, y);
        if (!failed(moved, "NotifyPointerMotionAbsolute"))
            out() << "ok" << Qt::endl;
    }
    session.call(QStringLiteral("Stop"));
    return 0;
}
