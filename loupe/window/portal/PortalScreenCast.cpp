// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/portal/PortalScreenCast.h"

#include "logic/Layout.h"
#include "logic/PortalRequest.h"
#include "window/pipewire/ScreenCast.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVariantMap>

#include <chrono>
#include <optional>

namespace loupe {

namespace {

// Every portal call goes to this one bus name and object. The Request and Session interfaces are
// reached on the object paths the portal hands back for each call and session.
const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString Path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString Interface = QStringLiteral("org.freedesktop.portal.ScreenCast");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");
const QString SessionInterface = QStringLiteral("org.freedesktop.portal.Session");
// The portal answers a call at once; only Start may wait for the user's consent.
constexpr std::chrono::milliseconds CallTimeout{5000};
// Used only for Start, the step that may show the user a consent dialog: two minutes to answer
// before the cast settles false.
constexpr std::chrono::milliseconds ConsentTimeout{120000};
// Passed to read as its frameTimeout: once OpenPipeWireRemote has answered, the stream has this
// long to deliver a first frame.
constexpr std::chrono::milliseconds FrameTimeout{5000};

// Only builds the message; callers send it asynchronously through watch, so nothing here blocks
// the GUI thread.
QDBusMessage portalCall(const QString &interface, const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, Path, interface, method);
    message.setArguments(arguments);
    return message;
}

// Reads a D-Bus (ii) structure stored under key, such as a stream's "position". A key that is
// absent or does not hold a D-Bus argument gives none.
std::optional<QPoint> pairOf(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    int first = 0, second = 0;
    argument.beginStructure();
    argument >> first >> second;
    argument.endStructure();
    return QPoint(first, second);
}

// One entry of Start's streams: the PipeWire node to connect to, and the portal's properties for
// it, from which shownArea takes the position.
struct PortalStream {
    uint node = 0;
    QVariantMap properties;
};

// Start's "streams", a(ua{sv}): the first is the monitor asked for.
std::optional<PortalStream> firstStream(const QVariantMap &results)
{
    const QVariant value = results.value(QStringLiteral("streams"));
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument argument = value.value<QDBusArgument>();
    std::optional<PortalStream> first;
    argument.beginArray();
    // Every entry is read, so the array is walked to its end before endArray; only the first is
    // kept.
    while (!argument.atEnd()) {
        PortalStream stream;
        argument.beginStructure();
        argument >> stream.node >> stream.properties;
        argument.endStructure();
        if (!first)
            first = stream;
    }
    argument.endArray();
    // An empty array gives none, which start turns into finish(false).
    return first;
}

// The stream's monitor in the X display's device pixels: the screen at the place the portal
// gives (in logical pixels), else the primary screen.
QRect shownArea(const QVariantMap &properties)
{
    const std::optional<QPoint> position = pairOf(properties, QStringLiteral("position"));
    const QList<QScreen *> screens = QGuiApplication::screens();
    const QScreen *shown = QGuiApplication::primaryScreen();
    // Matching is by exact top-left corner. With position (1920, 0), only a screen whose geometry
    // starts at (1920, 0) is taken; with no match or no position, the primary screen stays.
    if (position)
        for (const QScreen *screen : screens)
            if (screen->geometry().topLeft() == *position)
                shown = screen;
    // With no screen at all the rect is empty, and read then settles false.
    return shown ? deviceRect(shown->geometry(), shown->devicePixelRatio()) : QRect();
}

// Walks the portal's steps, each answered on its own Request object: CreateSession,
// SelectSources, Start, OpenPipeWireRemote, then the stream's first frame. Nothing waits: each
// answer comes on the event loop.
class PortalScreenCastSource final : public ScreenCast {
    Q_OBJECT
public:
    PortalScreenCastSource(ScreenSource &desktop, std::function<void(bool)> settled, bool cursorData)
        : ScreenCast(desktop, std::move(settled)), m_cursorData(cursorData)
    {
        // One timer covers whichever step is outstanding: request and openRemote restart it with
        // that step's limit, and its expiry ends the cast unready.
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] { finish(false); });
    }

    ~PortalScreenCastSource() override
    {
        // Dropping the stream before the session is closed means PipeWire's thread can no longer
        // report the session's end through the broken callback.
        stopReading();
        if (!m_session.isEmpty()) {
            QDBusMessage close =
                QDBusMessage::createMethodCall(Service, m_session, SessionInterface, QStringLiteral("Close"));
            // Sent without waiting for a reply, since the source is being destroyed.
            m_bus.call(close, QDBus::NoBlock);
        }
    }

    void begin()
    {
        // The pointer's mode is asked for only where the portal offers it.
        QDBusMessage get =
            QDBusMessage::createMethodCall(Service, Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                           QStringLiteral("Get"));
        get.setArguments({Interface, QStringLiteral("AvailableCursorModes")});
        // A failed Get, or a portal without the property, leaves m_cursorModes at 0, so
        // SelectSources asks for no particular cursor mode; the session is created either way.
        watch(m_bus.asyncCall(get, int(CallTimeout.count())), [this](const QDBusMessage &reply) {
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                m_cursorModes = reply.arguments().constFirst().value<QDBusVariant>().variant().toUInt();
            // Without cursorData, the metadata mode is struck out even when offered, so openRemote
            // later passes false to read.
            if (!m_cursorData)
                m_cursorModes &= ~PortalCursorMetadata;
            createSession();
        });
    }

    // Prefers the stream's cursor data. While there is none (no frame yet, a broken cast, or the
    // pointer off the cast monitor), the desktop source answers.
    QPoint pointer() const override
    {
        const std::optional<PointerPlace> place = streamPointer();
        return place ? place->logical : ForwardingSource::pointer();
    }

    QPoint devicePointer() const override
    {
        const std::optional<PointerPlace> place = streamPointer();
        return place ? place->device : ForwardingSource::devicePointer();
    }

public slots:
    // Slot for Response on the current Request path. Code 0 hands results to the waiting step; any
    // other code ends the cast unready.
    void response(uint code, const QVariantMap &results)
    {
        // A Response with no step waiting is ignored, as after finish, a timeout or a repeated
        // signal.
        if (!m_awaiting)
            return;
        // The step is moved out and cleared before it runs, because it usually calls request,
        // which stores the next step in m_awaiting.
        auto next = std::move(m_awaiting);
        m_awaiting = nullptr;
        m_bus.disconnect(Service, m_requestPath, RequestInterface, QStringLiteral("Response"), this,
                         SLOT(response(uint, QVariantMap)));
        // 1: the user said no; 2: anything else went wrong.
        if (code != 0) {
            finish(false);
            return;
        }
        next(results);
    }

private:
    // Runs then on the GUI thread with the call's reply, error replies included. The watcher is
    // parented to this source and is deleted once its reply is handled.
    void watch(const QDBusPendingCall &call, std::function<void(const QDBusMessage &)> then)
    {
        auto *watcher = new QDBusPendingCallWatcher(call, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, then = std::move(then)] {
            watcher->deleteLater();
            then(watcher->reply());
        });
    }

    // A portal call answered twice: at once with its Request object, later with the Response on it.
    void request(const QString &method, QVariantList arguments, QVariantMap options, std::chrono::milliseconds timeout,
                 std::function<void(const QVariantMap &)> then)
    {
        // Each request gets a fresh token from the counter, so each step's Request path differs
        // from the previous one.
        const QString token = QStringLiteral("veilometer_loupe_%1").arg(++m_requests);
        options.insert(QStringLiteral("handle_token"), token);
        arguments << options;
        // The handler is connected to the expected path before the call is sent, so a Response
        // that comes before the call's own reply is not lost.
        listen(portalRequestPath(m_bus.baseService(), token));
        m_awaiting = std::move(then);
        m_timer.start(timeout);
        // This first reply carries only the Request path; an error reply, or CallTimeout passing,
        // ends the cast.
        watch(m_bus.asyncCall(portalCall(Interface, method, arguments), int(CallTimeout.count())),
              [this](const QDBusMessage &reply) {
                  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                      finish(false);
                      return;
                  }
                  // Portals older than handle tokens choose the path themselves.
                  const QString path = reply.arguments().constFirst().value<QDBusObjectPath>().path();
                  // m_awaiting is checked so that a path arriving after the Response already came,
                  // or after finish, does not start a new listen.
                  if (!path.isEmpty() && path != m_requestPath && m_awaiting)
                      listen(path);
              });
    }

    // Only one Request is listened to at a time: the previous path's connection is dropped before
    // the new one is made.
    void listen(const QString &path)
    {
        if (!m_requestPath.isEmpty())
            m_bus.disconnect(Service, m_requestPath, RequestInterface, QStringLiteral("Response"), this,
                             SLOT(response(uint, QVariantMap)));
        m_requestPath = path;
        m_bus.connect(Service, path, RequestInterface, QStringLiteral("Response"), this,
                      SLOT(response(uint, QVariantMap)));
    }

    void createSession()
    {
        const QVariantMap options{{QStringLiteral("session_handle_token"), QStringLiteral("veilometer_loupe")}};
        request(QStringLiteral("CreateSession"), {}, options, CallTimeout, [this](const QVariantMap &results) {
            m_session = results.value(QStringLiteral("session_handle")).toString();
            // Without a session handle, no later call has a session to name, so the cast ends.
            if (m_session.isEmpty())
                return finish(false);
            // Closed on the session reaches ended: before the first frame it settles false; after
            // it, the break is reported once.
            m_bus.connect(Service, m_session, SessionInterface, QStringLiteral("Closed"), this, SLOT(ended()));
            selectSources();
        });
    }

    void selectSources()
    {
        // selectSourcesOptions carries the cursor modes and any stored restore token. Its own
        // handle_token is removed because request inserts one from m_requests.
        QVariantMap options = selectSourcesOptions(QString(), m_cursorModes, readRestoreToken(restoreTokenPath()));
        options.remove(QStringLiteral("handle_token"));
        request(QStringLiteral("SelectSources"), {QVariant::fromValue(QDBusObjectPath(m_session))}, options,
                CallTimeout, [this](const QVariantMap &) { start(); });
    }

    void start()
    {
        // Start's second argument is the parent window identifier, left empty here.
        request(QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(m_session)), QString()}, {},
                ConsentTimeout, [this](const QVariantMap &results) {
                    // The consent, kept so that the user is asked once.
                    const QString token = results.value(QStringLiteral("restore_token")).toString();
                    // A portal that returns no token leaves the stored one as it was.
                    if (!token.isEmpty())
                        writeRestoreToken(restoreTokenPath(), token);
                    const std::optional<PortalStream> stream = firstStream(results);
                    if (!stream)
                        return finish(false);
                    openRemote(stream->node, shownArea(stream->properties));
                });
    }

    void openRemote(uint node, const QRect &shown)
    {
        // OpenPipeWireRemote has no Request object, so the step timer is started here and stopped
        // by its reply.
        m_timer.start(CallTimeout);
        const QVariantList arguments{QVariant::fromValue(QDBusObjectPath(m_session)), QVariantMap{}};
        watch(m_bus.asyncCall(portalCall(Interface, QStringLiteral("OpenPipeWireRemote"), arguments),
                              int(CallTimeout.count())),
              [this, node, shown](const QDBusMessage &reply) {
                  m_timer.stop();
                  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                      return finish(false);
                  QDBusUnixFileDescriptor remote = reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
                  // An invalid descriptor gives read nothing to connect over, so the cast ends.
                  if (!remote.isValid())
                      return finish(false);
                  // PipeWire owns the connection from here on.
                  read(node, remote.takeFileDescriptor(), shown, (m_cursorModes & PortalCursorMetadata) != 0,
                       FrameTimeout);
              });
    }

    // Stops the step timer and drops any waiting step, so a late Response is ignored. settle
    // reports only its first call, so repeated failures reach settled once.
    void finish(bool ready)
    {
        m_timer.stop();
        m_awaiting = nullptr;
        settle(ready);
    }

    QDBusConnection m_bus = QDBusConnection::sessionBus();
    std::function<void(const QVariantMap &)> m_awaiting;
    QTimer m_timer;
    QString m_requestPath;
    QString m_session;
    // Bitmask from AvailableCursorModes, narrowed in begin by m_cursorData. Its
    // PortalCursorMetadata bit decides whether read is asked for cursor data.
    uint m_cursorModes = 0;
    bool m_cursorData = true;
    // Counter behind the request tokens; it only grows.
    int m_requests = 0;
};

} // namespace

// Returns the source before any portal step has answered; settled is called later from the event
// loop.
std::unique_ptr<ScreenSource> connectPortalScreenCast(ScreenSource &desktop, std::function<void(bool)> settled,
                                                      bool cursorData)
{
    // A portal neither running nor activatable answers the first call with an error at once.
    if (!QDBusConnection::sessionBus().isConnected())
        return nullptr;
    auto source = std::make_unique<PortalScreenCastSource>(desktop, std::move(settled), cursorData);
    // begin only queues the first asynchronous call, so settled cannot fire before the caller
    // holds the source.
    source->begin();
    return source;
}

} // namespace loupe

#include "PortalScreenCast.moc"
