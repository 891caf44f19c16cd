// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/x11/ShapedOutGrab.h"

#include "gui/platform/BeneathRequest.h"
#include "gui/platform/qt/BeneathGrab.h"
#include "shared/x11/XcbConnection.h"
#include "shared/x11/XcbReply.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <optional>
#include <utility>
#include <vector>

namespace platform::x11 {

namespace {

using shared::x11::xcbReply;

// The windows beneath repaint what was uncovered once their exposure reaches them; a client
// that is busy or slow to draw needs a few frames.
constexpr int RepaintWaitMs = 100;

// A window's bounding shape, to be put back as it was: none (the whole window) or its
// rectangles, as Qt sets them for a widget's mask.
struct BoundingShape {
    std::optional<std::vector<xcb_rectangle_t>> rectangles;
    uint8_t ordering = XCB_CLIP_ORDERING_UNSORTED;
};

BoundingShape boundingShapeOf(xcb_connection_t *c, xcb_window_t window)
{
    BoundingShape shape;
    const auto extents = xcbReply(xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, window), nullptr));
    if (!extents || !extents->bounding_shaped)
        return shape;
    const auto reply = xcbReply(
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, window, XCB_SHAPE_SK_BOUNDING), nullptr));
    if (!reply)
        return shape;
    const xcb_rectangle_t *first = xcb_shape_get_rectangles_rectangles(reply.get());
    shape.rectangles.emplace(first, first + xcb_shape_get_rectangles_rectangles_length(reply.get()));
    shape.ordering = reply->ordering;
    return shape;
}

// The window off the screen while the windows beneath show. A child of the request: gone with
// it, and the window comes back whichever ends first.
class ShapedOut : public QObject {
public:
    ShapedOut(QWidget *window, xcb_connection_t *c, BeneathRequest *request)
        : QObject(request), m_window(window), m_c(c), m_id(xcb_window_t(window->winId()))
    {
        m_shape = boundingShapeOf(c, m_id);
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_UNSORTED, m_id, 0, 0, 0,
                             nullptr);
        // Once the server answers, it has taken the window off and sent the exposures beneath.
        xcbReply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        QTimer::singleShot(RepaintWaitMs, this, [this, request] {
            const QImage beneath = m_window ? grabScreenUnder(m_window) : QImage();
            comeBack();
            // The asker may delete the request, and this with it, on the answer.
            answerBeneath(request, beneath);
        });
    }
    ~ShapedOut() override { comeBack(); }

private:
    void comeBack()
    {
        // A window gone or made anew has no shape of ours to undo.
        if (std::exchange(m_back, true) || !m_window || m_window->internalWinId() != WId(m_id))
            return;
        if (m_shape.rectangles)
            xcb_shape_rectangles(m_c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, m_shape.ordering, m_id, 0, 0,
                                 uint32_t(m_shape.rectangles->size()), m_shape.rectangles->data());
        else
            xcb_shape_mask(m_c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, m_id, 0, 0, XCB_NONE);
        xcb_flush(m_c);
    }

    QPointer<QWidget> m_window;
    xcb_connection_t *m_c;
    xcb_window_t m_id;
    BoundingShape m_shape;
    bool m_back = false;
};

} // namespace

void grabBeneathShapedOut(QWidget *window, BeneathRequest *request)
{
    xcb_connection_t *c = shared::x11::connection();
    if (!window || !c) {
        emit request->failed();
        return;
    }
    // A hidden window hides nothing.
    if (!window->isVisible() || !window->internalWinId()) {
        answerBeneath(request, grabScreenUnder(window));
        return;
    }
    new ShapedOut(window, c, request);
}

} // namespace platform::x11
