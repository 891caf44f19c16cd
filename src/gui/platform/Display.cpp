// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/Display.h"

#include <QByteArray>
#include <QtGlobal>

#include <xcb/xcb.h>

namespace platform {

void prepareDisplay()
{
    // Global window positions, stacking and per-window opacity need X11.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
}

QString displayProblem(const QString &chosenPlatform, const QString &chosenDisplay)
{
    QString platform = chosenPlatform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : chosenPlatform;
    // "xcb:option=value" names the plugin before the colon; a list "a;b" falls back, so Qt decides.
    platform = platform.section(QLatin1Char(':'), 0, 0).trimmed();
    if (!platform.isEmpty() && platform != QLatin1String("xcb"))
        return QString();

    const QString display = chosenDisplay.isEmpty() ? qEnvironmentVariable("DISPLAY") : chosenDisplay;
    if (display.isEmpty())
        return QStringLiteral("cannot open the display: DISPLAY is not set");
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (error)
        return QStringLiteral("cannot open the display \"%1\"").arg(display);
    return QString();
}

} // namespace platform
