// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/qt/BeneathGrab.h"

#include "gui/platform/BeneathRequest.h"
#include "gui/platform/SeeThrough.h"
#include "core/veil/DevicePixels.h"

#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace platform {

namespace {

// The compositor redraws the screen at its next frame after the window's new contents reach it:
// a few frames at 60 Hz, with room for a busy server.
constexpr int CompositorWaitMs = 100;

} // namespace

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
    const QPoint origin =
        Veil::toDevice(QPointF(window->mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft()), ratio);
    QImage beneath(size, QImage::Format_RGB32);
    beneath.fill(Qt::black);
    QPainter painter(&beneath);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QImage device = shot.convertToFormat(QImage::Format_RGB32);
    device.setDevicePixelRatio(1);
    painter.drawImage(QPoint(0, 0), device, QRect(origin, size));
    return beneath;
}

void answerBeneath(BeneathRequest *request, const QImage &beneath)
{
    if (beneath.isNull())
        emit request->failed();
    else
        emit request->ready(beneath);
}

namespace {

// The window stepped aside while the compositor shows the frame without it. A child of the
// request: gone with it, and the window comes back whichever ends first.
class SteppedAside : public QObject {
public:
    SteppedAside(QWidget *window, SeeThrough *seeThrough, BeneathRequest *request)
        : QObject(request), m_window(window), m_seeThrough(seeThrough)
    {
        m_seeThrough->setSheetHidden(true);
        window->update();
        QTimer::singleShot(CompositorWaitMs, this, [this, request] {
            const QImage beneath = m_window ? grabScreenUnder(m_window) : QImage();
            comeBack();
            // The asker may delete the request, and this with it, on the answer.
            answerBeneath(request, beneath);
        });
    }
    ~SteppedAside() override { comeBack(); }

private:
    void comeBack()
    {
        SeeThrough *seeThrough = std::exchange(m_seeThrough, nullptr);
        if (!seeThrough || !m_window)
            return;
        seeThrough->setSheetHidden(false);
        m_window->update();
    }

    QPointer<QWidget> m_window;
    SeeThrough *m_seeThrough;
};

} // namespace

void grabBeneath(QWidget *window, BeneathRequest *request)
{
    if (!window) {
        emit request->failed();
        return;
    }
    auto *seeThrough = dynamic_cast<SeeThrough *>(window);
    // Without a compositor a transparent pixel is black on screen: nothing beneath would show.
    if (seeThrough && window->isVisible() && window->testAttribute(Qt::WA_TranslucentBackground))
        new SteppedAside(window, seeThrough, request);
    else
        answerBeneath(request, grabScreenUnder(window));
}

} // namespace platform
