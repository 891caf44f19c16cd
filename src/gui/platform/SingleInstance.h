#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace platform {

// One running copy per user: the first start binds a datagram socket in the user's runtime
// folder; a later start sends it one request to come to the front, and ends. A plain socket
// rather than QLocalServer: QtNetwork and its libraries would double the cost of every start
// for this one message.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath);
    ~SingleInstance() override;

    // The socket in the runtime folder ($XDG_RUNTIME_DIR, else Qt's private fallback).
    static QString defaultSocketPath();

    // True when this copy is now the one that runs; false when another already did and has
    // been asked to come to the front.
    bool claim();

signals:
    void activationRequested();

private:
    enum class Ask { Delivered, NobodyThere, Stale };
    Ask askRunningCopy() const;
    bool bindSocket();
    void readRequests();

    QString m_path;
    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace platform
