#include "window/QtScreenSource.h"

#include "logic/Layout.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <xcb/xcb.h>

namespace loupe {

QtScreenSource::QtScreenSource()
{
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        if (xcb_connection_t *connection = x11->connection()) {
            const xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
            if (it.rem > 0)
                m_root = it.data->root;
        }
    }
}

QPoint QtScreenSource::pointer() const
{
    return QCursor::pos();
}

void QtScreenSource::setPointer(QPoint position)
{
    QCursor::setPos(position);
}

std::optional<ScreenInfo> QtScreenSource::screenAt(QPoint position) const
{
    const QScreen *screen = QGuiApplication::screenAt(position);
    if (!screen)
        return std::nullopt;
    return ScreenInfo{screen->geometry(), screen->devicePixelRatio(), screen->refreshRate()};
}

QImage QtScreenSource::grab(const QRect &device, const ScreenInfo &info)
{
    QScreen *screen = QGuiApplication::screenAt(info.logical.center());
    if (!screen || device.isEmpty())
        return {};
    const GrabPlan plan = grabPlan(device, info.ratio);
    QRect asked = plan.logical;
    // Without a root window id the screen's own coordinates are the only ones Qt takes.
    if (m_root == 0)
        asked.translate(-screen->geometry().topLeft());
    const QPixmap pixmap = screen->grabWindow(WId(m_root), asked.x(), asked.y(), asked.width(), asked.height());
    if (pixmap.isNull())
        return {};
    QImage image = pixmap.toImage();
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    if (plan.crop.isNull() && image.size() == device.size())
        return image;
    return image.copy(QRect(plan.crop, device.size()));
}

} // namespace loupe
