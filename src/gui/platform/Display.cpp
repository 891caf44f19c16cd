#include "platform/Display.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

void prepareDisplay()
{
    // Global window positions, stacking and per-window opacity need X11.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("xcb"));
}

} // namespace platform
