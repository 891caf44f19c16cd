#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace platform {

// One running copy per user: the first start listens on a local socket in the user's runtime
// folder; a later start finds it there, asks it to come to the front and ends.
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
    bool askRunningCopy();
    bool listen();

    QString m_path;
    QLocalServer *m_server = nullptr;
};

} // namespace platform
