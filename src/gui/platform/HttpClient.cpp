// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/HttpClient.h"

namespace platform {

void HttpClient::get(const QUrl &url)
{
    // Cancelled first so the old transfer never reports; ids only grow, so a late report of the
    // old id fails the check below.
    if (m_pending)
        cancel(m_current);
    ++m_current;
    m_pending = true;
    start(m_current, url);
}

void HttpClient::finishWithPage(quint64 id, const QUrl &url, int status, const QByteArray &content)
{
    // Only the current pending request reports, and only once: clearing m_pending turns a second
    // finish into a no-op.
    if (id != m_current || !m_pending)
        return;
    m_pending = false;
    // A body of 262145 bytes arrives empty; the status still comes through.
    emit pageReceived(url, status, content.size() > BodyLimit ? QByteArray() : content);
}

void HttpClient::finishWithError(quint64 id, int code)
{
    if (id != m_current || !m_pending)
        return;
    m_pending = false;
    emit error(code);
}

} // namespace platform
