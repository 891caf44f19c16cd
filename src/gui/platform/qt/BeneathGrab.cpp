// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/qt/BeneathGrab.h"

#include "gui/platform/SeeThrough.h"
#include "core/veil/DevicePixels.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>

namespace platform {

namespace {

// The compositor redraws the screen at its next frame after the window's new contents reach it:
// a few frames at 60 Hz, with room for a busy server.
constexpr int CompositorWaitMs = 100;

void waitForCompositor()
{
    const QDeadlineTimer deadline(CompositorWaitMs);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
}

QImage grabScreenUnder(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen)
        return {};
    const qreal ratio = screen->devicePixelRatio();
    const QSize size = window->size() * ratio;
    // The whole screen, device pixels from its top-left corner, cut to the window's place.
    const QImage shot = screen->grabWindow(0).toImage();
    if (shot.isNull() || size.isEmpty())
        return {};
    const QPoint origin = Veil::toDevice(QPointF(window->mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft()), ratio);
    QImage beneath(size, QImage::Format_RGB32);
    beneath.fill(Qt::black);
    QPainter painter(&beneath);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QImage device = shot.convertToFormat(QImage::Format_RGB32);
    device.setDevicePixelRatio(1);
    painter.drawImage(QPoint(0, 0), device, QRect(origin, size));
    return beneath;
}

} // namespace

QImage grabBeneath(QWidget *window)
{
    if (!window)
        return {};
    auto *seeThrough = dynamic_cast<SeeThrough *>(window);
    // Without a compositor a transparent pixel is black on screen: nothing beneath would show.
    const bool stepAside = seeThrough && window->isVisible() && window->testAttribute(Qt::WA_TranslucentBackground);
    if (stepAside) {
        seeThrough->setSheetHidden(true);
        window->repaint();
        waitForCompositor();
    }
    QImage beneath = grabScreenUnder(window);
    if (stepAside) {
        seeThrough->setSheetHidden(false);
        window->repaint();
    }
    return beneath;
}

} // namespace platform
