// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/gnome/MutterScreenCast.h"

#include "logic/Layout.h"
#include "window/ForwardingSource.h"
#include "window/gnome/PipeWireStream.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QEventLoop>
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

std::optional<QDBusMessage> call(const QString &path, const QString &interface, const QString &method,
                                 const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, path, interface, method);
    message.setAutoStartService(false);
    message.setArguments(arguments);
    const QDBusMessage reply = QDBusConnection::sessionBus().call(message, QDBus::Block, int(Timeout.count()));
    if (reply.type() != QDBusMessage::ReplyMessage)
        return std::nullopt;
    return reply;
}

std::optional<QString> objectPath(const std::optional<QDBusMessage> &reply)
{
    if (!reply || reply->arguments().isEmpty())
        return std::nullopt;
    const QString path = reply->arguments().constFirst().value<QDBusObjectPath>().path();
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
std::optional<QRect> streamPlace(const QString &stream)
{
    const auto reply = call(stream, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                            {StreamInterface, QStringLiteral("Parameters")});
    if (!reply || reply->arguments().isEmpty())
        return std::nullopt;
    QVariantMap parameters;
    reply->arguments().constFirst().value<QDBusVariant>().variant().value<QDBusArgument>() >> parameters;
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

// Catches the stream's PipeWire node, which Mutter announces once the session has started.
class NodeWaiter : public QObject {
    Q_OBJECT
public:
    std::optional<uint> node;
    QEventLoop loop;

public slots:
    void added(uint id)
    {
        node = id;
        loop.quit();
    }
};

// Tells once that the cast has ended, whichever way the news came.
class CastEnd : public QObject {
    Q_OBJECT
public:
    explicit CastEnd(std::function<void()> ended) : m_ended(std::move(ended)) {}
    bool happened() const { return m_happened; }

public slots:
    void end()
    {
        if (m_happened)
            return;
        m_happened = true;
        if (m_ended)
            m_ended();
    }

private:
    std::function<void()> m_ended;
    bool m_happened = false;
};

class MutterScreenCastSource final : public ForwardingSource {
public:
    MutterScreenCastSource(ScreenSource &desktop, QString session, std::function<void(bool)> settled)
        : ForwardingSource(desktop)
        , m_session(std::move(session))
        , m_end([settled = std::move(settled)] {
            if (settled)
                settled(false);
        })
    {
        // Mutter closes the session when it stops casting (PipeWire gone, the session ended);
        // a mutter that died says nothing, but leaves the bus.
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.connect(Service, m_session, SessionInterface, QStringLiteral("Closed"), &m_end, SLOT(end()));
        m_gone.setConnection(bus);
        m_gone.addWatchedService(Service);
        m_gone.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(&m_gone, &QDBusServiceWatcher::serviceUnregistered, &m_end, &CastEnd::end);
    }

    ~MutterScreenCastSource() override
    {
        m_stream.reset();
        QDBusMessage stop
            = QDBusMessage::createMethodCall(Service, m_session, SessionInterface, QStringLiteral("Stop"));
        QDBusConnection::sessionBus().call(stop, QDBus::NoBlock);
    }

    // Which stream to read, once it gave a first frame, and the desktop rectangle it shows.
    bool start(const QString &streamPath, const QRect &requested)
    {
        NodeWaiter waiter;
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.connect(Service, streamPath, StreamInterface, QStringLiteral("PipeWireStreamAdded"), &waiter,
                         SLOT(added(uint))))
            return false;
        if (call(m_session, SessionInterface, QStringLiteral("Start")) && !waiter.node) {
            QTimer::singleShot(Timeout, &waiter.loop, &QEventLoop::quit);
            waiter.loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        bus.disconnect(Service, streamPath, StreamInterface, QStringLiteral("PipeWireStreamAdded"), &waiter,
                       SLOT(added(uint)));
        if (!waiter.node)
            return false;
        m_shown = streamPlace(streamPath).value_or(requested);
        // PipeWire's thread tells the GUI thread, where the notice is shown.
        m_stream = PipeWireStream::open(*waiter.node, -1, [end = &m_end] {
            QMetaObject::invokeMethod(end, &CastEnd::end, Qt::QueuedConnection);
        });
        return m_stream && !m_shown.isEmpty() && m_stream->waitForFrame(Timeout) && !m_end.happened();
    }

    QImage grab(const QRect &device, const ScreenInfo &) override
    {
        if (device.isEmpty() || !live())
            return {};
        return m_stream->crop(m_shown, device);
    }

private:
    bool live() const { return m_stream && !m_stream->failed() && !m_end.happened(); }

    QString m_session;
    CastEnd m_end;
    QDBusServiceWatcher m_gone;
    QRect m_shown;
    std::unique_ptr<PipeWireStream> m_stream;
};

} // namespace

std::unique_ptr<ScreenSource> connectMutterScreenCast(ScreenSource &desktop, std::function<void(bool)> settled)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(Service))
        return nullptr;
    const std::optional<QString> session
        = objectPath(call(Path, Interface, QStringLiteral("CreateSession"), {QVariantMap{}}));
    if (!session)
        return nullptr;
    auto source = std::make_unique<MutterScreenCastSource>(desktop, *session, std::move(settled));
    const QVariantMap options{{QStringLiteral("cursor-mode"), QVariant::fromValue(CursorHidden)}};
    // The whole desktop as one stream, so that the loupe's pixels map straight onto it; when Mutter
    // will not cast an area, the primary monitor.
    const QRect area = desktopArea();
    std::optional<QString> stream;
    QRect requested;
    if (!area.isEmpty()) {
        stream = objectPath(call(*session, SessionInterface, QStringLiteral("RecordArea"),
                                 {area.x(), area.y(), area.width(), area.height(), options}));
        if (stream)
            requested = area;
    }
    if (!stream)
        stream = objectPath(call(*session, SessionInterface, QStringLiteral("RecordMonitor"), {QString(), options}));
    if (!stream || !source->start(*stream, requested))
        return nullptr;
    return source;
}

} // namespace loupe

#include "MutterScreenCast.moc"
