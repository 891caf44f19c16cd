#pragma once

#include "platform/HttpClient.h"

#include <QPointer>
#include <QTimer>

class QNetworkAccessManager;
class QNetworkReply;

namespace platform {

// HttpClient over QNetworkAccessManager, made at the first request.
class QtHttpClient : public HttpClient {
    Q_OBJECT
public:
    explicit QtHttpClient(QObject *parent = nullptr);
    ~QtHttpClient() override;

protected:
    void start(quint64 id, const QUrl &url) override;
    void cancel(quint64 id) override;

private:
    void finished(quint64 id, const QUrl &url);
    void tooLarge(quint64 id, const QUrl &url);
    void failWith(quint64 id, int code);  // drops the transfer and reports code
    QNetworkReply *takeReply();

    QNetworkAccessManager *m_manager = nullptr;
    QPointer<QNetworkReply> m_reply;
    quint64 m_id = 0;
    QByteArray m_body;  // what came of the body so far
    int m_redirects = 0;
    QTimer m_deadline;
};

} // namespace platform
