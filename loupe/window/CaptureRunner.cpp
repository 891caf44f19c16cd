// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/CaptureRunner.h"

#include <QTimer>

namespace loupe {

CaptureRunner::CaptureRunner(QList<CaptureEntry> table, CaptureBackends &backends)
    : m_cascade(std::move(table)), m_backends(backends)
{
}

CaptureRunner::~CaptureRunner()
{
    // No word from the back-end being let go reaches a runner that is gone.
    ++m_attempt;
    m_source.reset();
}

void CaptureRunner::start() { tryEntries(); }

void CaptureRunner::tryEntries()
{
    while (!m_cascade.decided()) {
        const quint64 attempt = ++m_attempt;
        m_starting = true;
        m_early.reset();
        m_source = m_backends.start(m_cascade.current(), [this, attempt](bool ready) { answered(attempt, ready); });
        m_starting = false;
        if (m_backends.compositorAnswered())
            m_cascade.compositorAnswered();
        if (m_source && !m_early)
            return; // it answers later
        if (m_source && *m_early) {
            m_cascade.ready();
            tell(true);
            return;
        }
        m_source.reset();
        m_cascade.failed();
    }
    tell(false);
}

void CaptureRunner::answered(quint64 attempt, bool ready)
{
    if (attempt != m_attempt)
        return;
    if (m_starting) {
        if (!m_early)
            m_early = ready;
        return;
    }
    if (m_cascade.decided()) {
        if (!ready)
            tell(false);
        return;
    }
    if (ready) {
        m_cascade.ready();
        tell(true);
        return;
    }
    // The back-end may still be on the stack: it is let go from the event loop, and heard no more.
    const quint64 letGo = ++m_attempt;
    QTimer::singleShot(0, &m_context, [this, letGo] {
        if (letGo != m_attempt)
            return;
        m_source.reset();
        m_cascade.failed();
        tryEntries();
    });
}

void CaptureRunner::tell(bool capturing)
{
    if (m_settled)
        m_settled(capturing);
}

} // namespace loupe
