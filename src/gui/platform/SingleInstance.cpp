#include "platform/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace platform {

namespace {
constexpr int ConnectTimeoutMs = 300;
constexpr int ReadTimeoutMs = 1000;
const QByteArray ActivateRequest = QByteArrayLiteral("activate\n");
} // namespace

SingleInstance::SingleInstance(QString socketPath) : m_path(std::move(socketPath)) {}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();  // removes the socket file, so the next start need not clean up
}

QString SingleInstance::defaultSocketPath()
{
    // Qt checks that the folder is the user's own, mode 0700, and makes one when the session
    // gives none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("veilometer-%1.socket").arg(::getuid()));
}

bool SingleInstance::claim()
{
    if (m_path.isEmpty())
        return true;  // nowhere private to meet: run without the check
    if (askRunningCopy())
        return false;
    if (listen())
        return true;
    // Another start may have begun listening in between.
    if (askRunningCopy())
        return false;
    // A socket file left by a copy that crashed.
    QLocalServer::removeServer(m_path);
    listen();
    return true;
}

bool SingleInstance::askRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(ConnectTimeoutMs))
        return false;
    socket.write(ActivateRequest);
    socket.waitForBytesWritten(ConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_path)) {
        delete server;
        return false;
    }
    m_server = server;
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Only a whole, known request counts; anything else is dropped.
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->bytesAvailable() > ActivateRequest.size()) {
                    socket->abort();
                    return;
                }
                if (!socket->canReadLine())
                    return;
                if (socket->readLine() == ActivateRequest)
                    emit activationRequested();
                socket->disconnectFromServer();
            });
            QTimer::singleShot(ReadTimeoutMs, socket, [socket] { socket->abort(); });
        }
    });
    return true;
}

} // namespace platform
