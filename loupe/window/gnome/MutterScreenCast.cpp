// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/gnome/MutterScreenCast.h"

#include "logic/Layout.h"
#include "window/pipewire/ScreenCast.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>

namespace loupe {

namespace {

const QString Service = QStringLiteral("org.gnome.Mutter.ScreenCast");
const QString Path = QStringLiteral("/org/gnome/Mutter/ScreenCast");
const QString Interface = QStringLiteral("org.gnome.Mutter.ScreenCast");
const QString SessionInterface = QStringLiteral("org.gnome.Mutter.ScreenCast.Session");
const QString StreamInterface = QStringLiteral("org.gnome.Mutter.ScreenCast.Stream");
// Mutter answers at once and sends a first frame within a few of the screen's; longer means it
// is stuck.
constexpr std::chrono::milliseconds Timeout{2000};
// The pointer left out of the frames. Mutter 43 can also send it beside them (mode 2), which
// would tell where it is over Wayland windows, but it aborts when it draws the pointer's picture
// for that: the session would go with it.
constexpr uint CursorHidden = 0;

QDBusMessage mutterCall(const QString &path, const QString &interface, const QString &method,
                        const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setAutoStartService(false);
    message.setArguments(arguments);
    return message;
}

std::optional<QString> objectPath(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QString path = reply.arguments().constFirst().value<QDBusObjectPath>().path();
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

// The desktop in the X display's device pixels: every screen together.
QRect desktopArea()
{
    QRect area;
    for (const QScreen *screen : QGuiApplication::screens())
        area |= deviceRect(screen->geometry(), screen->devicePixelRatio());
    return area;
}

// A stream's place on the desktop as Mutter reports it ("position" and "size", each (ii)).
std::optional<QRect> streamPlace(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    QVariantMap parameters;
    reply.arguments().constFirst().value<QDBusVariant>().variant().value<QDBusArgument>() >> parameters;
    const auto pair = [&](const QString &key) -> std::optional<QPoint> {
        const QVariant value = parameters.value(key);
        if (!value.canConvert<QDBusArgument>())
            return std::nullopt;
        const QDBusArgument argument = value.value<QDBusArgument>();
        int first = 0, second = 0;
        argument.beginStructure();
        argument >> first >> second;
        argument.endStructure();
        return QPoint(first, second);
    };
    const std::optional<QPoint> position = pair(QStringLiteral("position")), size = pair(QStringLiteral("size"));
    if (!position || !size || size->x() <= 0 || size->y() <= 0)
        return std::nullopt;
    return QRect(*position, QSize(size->x(), size->y()));
}

// Sets the cast up one answer at a time: CreateSession, RecordArea (else RecordMonitor), Start,
// the stream's PipeWire node, its place, then the first frame. Nothing waits: each answer comes
// on the event loop.
class MutterScreenCastSource final : public ScreenCast {
    Q_OBJECT
public:
    MutterScreenCastSource(ScreenSource &desktop, std::function<void(bool)> settled)
        : ScreenCast(desktop, std::move(settled))
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { fail(); });
        // Mutter closes the session when it stops casting (PipeWire gone, the session ended);
        // a mutter that died says nothing, but leaves the bus.
        m_gone.setConnection(m_bus);
        m_gone.addWatchedService(Service);
        m_gone.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        connect(&m_gone, &QDBusServiceWatcher::serviceUnregistered, this, &ScreenCast::ended);
    }

    ~MutterScreenCastSource() override
    {
        stopReading();
        if (!m_session.isEmpty())
            m_bus.call(mutterCall(m_session, SessionInterface, QStringLiteral("Stop")), QDBus::NoBlock);
    }

    void begin()
    {
        ask(mutterCall(Path, Interface, QStringLiteral("CreateSession"), {QVariantMap{}}),
            [this](const QDBusMessage &reply) {
                const std::optional<QString> session = objectPath(reply);
                if (!session)
                    return fail();
                m_session = *session;
                m_bus.connect(Service, m_session, SessionInterface, QStringLiteral("Closed"), this, SLOT(ended()));
                record();
            });
    }

public slots:
    void streamAdded(uint node)
    {
        if (m_node || settled())
            return;
        m_node = node;
        m_timer.stop();
        ask(mutterCall(m_stream, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                       {StreamInterface, QStringLiteral("Parameters")}),
            [this](const QDBusMessage &reply) {
                read(*m_node, -1, streamPlace(reply).value_or(m_requested), false, Timeout);
            });
    }

private:
    // The whole desktop as one stream, so that the loupe's pixels map straight onto it; when
    // Mutter will not cast an area, the primary monitor.
    void record()
    {
        const QVariantMap options{{QStringLiteral("cursor-mode"), QVariant::fromValue(CursorHidden)}};
        const QRect area = desktopArea();
        const auto monitor = [this, options] {
            ask(mutterCall(m_session, SessionInterface, QStringLiteral("RecordMonitor"), {QString(), options}),
                [this](const QDBusMessage &reply) { startStream(objectPath(reply), QRect()); });
        };
        if (area.isEmpty())
            return monitor();
        ask(mutterCall(m_session, SessionInterface, QStringLiteral("RecordArea"),
                       {area.x(), area.y(), area.width(), area.height(), options}),
            [this, area, monitor](const QDBusMessage &reply) {
                const std::optional<QString> stream = objectPath(reply);
                if (!stream)
                    return monitor();
                startStream(stream, area);
            });
    }

    // Mutter announces the stream's node once the session has started.
    void startStream(const std::optional<QString> &stream, const QRect &requested)
    {
        if (!stream)
            return fail();
        m_stream = *stream;
        m_requested = requested;
        if (!m_bus.connect(Service, m_stream, StreamInterface, QStringLiteral("PipeWireStreamAdded"), this,
                           SLOT(streamAdded(uint))))
            return fail();
        ask(mutterCall(m_session, SessionInterface, QStringLiteral("Start")), [this](const QDBusMessage &reply) {
            if (reply.type() != QDBusMessage::ReplyMessage)
                return fail();
            if (!m_node)
                m_timer.start(Timeout);
        });
    }

    void ask(const QDBusMessage &message, std::function<void(const QDBusMessage &)> then)
    {
        auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, int(Timeout.count())), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, then = std::move(then)] {
            watcher->deleteLater();
            if (!settled())
                then(watcher->reply());
        });
    }

    void fail()
    {
        m_timer.stop();
        settle(false);
    }

    QDBusConnection m_bus = QDBusConnection::sessionBus();
    QDBusServiceWatcher m_gone;
    QTimer m_timer;
    QString m_session;
    QString m_stream;
    QRect m_requested;
    std::optional<uint> m_node;
};

} // namespace

std::unique_ptr<ScreenSource> connectMutterScreenCast(ScreenSource &desktop, std::function<void(bool)> settled)
{
    // A mutter not on the bus answers the first call with an error at once.
    if (!QDBusConnection::sessionBus().isConnected())
        return nullptr;
    auto source = std::make_unique<MutterScreenCastSource>(desktop, std::move(settled));
    source->begin();
    return source;
}

} // namespace loupe

#include "MutterScreenCast.moc"
