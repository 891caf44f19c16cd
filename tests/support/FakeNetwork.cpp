// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeNetwork.h"

#include "gui/platform/HttpClient.h"

#include <QTimer>

namespace platform {

namespace {

// Answers from the script, on the event loop like a real transfer.
class FakeHttpClient : public HttpClient {
public:
    FakeHttpClient(FakeRecord &record, QObject *parent) : HttpClient(parent), r(record) {}

protected:
    void start(quint64 id, const QUrl &url) override
    {
        r.httpRequests.append(url);
        if (r.httpAnswers.isEmpty())
            return;
        const HttpAnswer answer = r.httpAnswers.dequeue();
        QTimer::singleShot(0, this, [this, id, url, answer] {
            if (answer.isPage)
                finishWithPage(id, url, answer.status, answer.body);
            else
                finishWithError(id, answer.error);
        });
    }
    void cancel(quint64) override { ++r.httpCancels; }

private:
    FakeRecord &r;
};

} // namespace

HttpClient *FakeNetwork::makeHttpClient(QObject *parent)
{
    ++r.httpClientsMade;
    return new FakeHttpClient(r, parent);
}

} // namespace platform
