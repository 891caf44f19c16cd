// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeDesktopWindows.h"

#include "gui/platform/BeneathRequest.h"

#include <QWidget>

namespace platform {

void FakeDesktopWindows::follow(QWidget *window)
{
    if (m_followed.contains(window))
        return;
    m_followed.insert(window);
    // The connection's context is m_context, so the lambda capturing this is dropped along with
    // the fake; the removal keeps a later widget at the same address from inheriting these
    // records.
    QObject::connect(window, &QObject::destroyed, &m_context, [this, window] {
        m_followed.remove(window);
        r.opacity.remove(window);
        r.inputTransparent.remove(window);
        r.functions.remove(window);
    });
}

// Qt gets the opacity too, so tests reading the widget itself see the same value as r.opacity.
void FakeDesktopWindows::setWindowOpacity(QWidget *window, double alpha)
{
    window->setWindowOpacity(alpha);
    follow(window);
    r.opacity[window] = alpha;
}

void FakeDesktopWindows::setWindowFunctions(QWidget *window, const WindowFunctions &functions)
{
    follow(window);
    r.functions[window] = functions;
}

void FakeDesktopWindows::setInputTransparent(QWidget *window, bool transparent)
{
    follow(window);
    r.inputTransparent[window] = transparent;
}

void FakeDesktopWindows::setApplicationArrowCursor()
{
    r.appCursorForced = true;
    r.cursorLog.append(CursorChange::appArrow());
}

void FakeDesktopWindows::clearApplicationCursor()
{
    r.appCursorForced = false;
    r.cursorLog.append(CursorChange::appClear());
}

void FakeDesktopWindows::setWindowArrowCursor(QWidget *window)
{
    r.cursorLog.append(CursorChange::windowArrow(window));
}

// Every call is logged before answering, so the log's length counts the looks; with
// r.windowShownAt at 3, the first two calls give false and the third and later give true, as long
// as the list isn't empty.
std::optional<bool> FakeDesktopWindows::processWindowShown(const QList<qint64> &processes)
{
    r.windowLooks.append(processes);
    if (!r.windowsKnown)
        return std::nullopt;
    return !processes.isEmpty() && r.windowShownAt > 0 && r.windowLooks.size() >= r.windowShownAt;
}

void FakeDesktopWindows::setWindowPointingHandCursor(QWidget *window)
{
    r.cursorLog.append(CursorChange::windowHand(window));
}

// Held requests wait in r.heldCaptures for the test to answer; otherwise a null r.beneath fails
// the request at once and any other image is handed back.
void FakeDesktopWindows::captureBeneath(QWidget *, BeneathRequest *request)
{
    ++r.captures;
    if (r.holdCaptures)
        r.heldCaptures.append(request);
    else if (r.beneath.isNull())
        emit request->failed();
    else
        emit request->ready(r.beneath);
}

} // namespace platform
