// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/x11/BeneathCapture.h"
#include "shared/x11/XcbReply.h"

#include "shared/x11/VeilWindow.h"
#include "shared/x11/XcbConnection.h"

#include <QPainter>

#include <xcb/composite.h>
#include <xcb/shm.h>

#include <cstring>
#include <algorithm>
#include <memory>
#include <optional>
#include <tuple>

namespace shared::x11 {

namespace {

// A window found again after this long even when the root's children stay the same: a veil
// unmapped and mapped again without a window manager keeps its place among them.
constexpr qint64 SearchAgainMs = 1000;

} // namespace

BeneathCapture::BeneathCapture(xcb_connection_t *connection, xcb_window_t root)
    : m_connection(connection), m_root(root), m_segment(connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    m_serverIds = ~setup->resource_id_mask;
    // The pixels are used as they come: 32 bits a pixel in the host's order for both depths.
    bool fourBytes = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    int formats = 0;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24 || f.data->depth == 32) {
            fourBytes = fourBytes && f.data->bits_per_pixel == 32;
            ++formats;
        }
    const xcb_query_extension_reply_t *composite = xcb_get_extension_data(connection, &xcb_composite_id);
    m_usable = fourBytes && formats == 2 && composite && composite->present;
    if (!m_usable)
        return;
    int screen = 0;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s)) {
        if (s.data->root == root) {
            m_rootRect = QRect(0, 0, s.data->width_in_pixels, s.data->height_in_pixels);
            break;
        }
        ++screen;
    }
    m_compositorSelection = atom(connection, "_NET_WM_CM_S" + QByteArray::number(screen));
    m_rootPixmapAtoms[0] = atom(connection, "_XROOTPMAP_ID");
    m_rootPixmapAtoms[1] = atom(connection, "_XSETROOT_ID");
}

xcb_pixmap_t BeneathCapture::backgroundPixmap(xcb_get_property_cookie_t first, xcb_get_property_cookie_t second)
{
    xcb_pixmap_t pixmap = XCB_NONE;
    for (xcb_get_property_cookie_t cookie : {first, second}) {
        XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookie, nullptr));
        if (pixmap == XCB_NONE && reply && reply->type == XCB_ATOM_PIXMAP && reply->format == 32
            && xcb_get_property_value_length(reply.get()) >= 4)
            pixmap = *static_cast<const xcb_pixmap_t *>(xcb_get_property_value(reply.get()));
    }
    if (pixmap != m_pixmap) {
        m_pixmap = pixmap;
        m_pixmapRect = QRect();
        if (pixmap != XCB_NONE) {
            XcbReply<xcb_get_geometry_reply_t> g(
                xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, pixmap), nullptr));
            if (g && g->depth == 24)
                m_pixmapRect = QRect(0, 0, g->width, g->height);
        }
    }
    return m_pixmapRect.isEmpty() ? xcb_pixmap_t(XCB_NONE) : m_pixmap;
}

QImage BeneathCapture::grab(const QRect &area)
{
    m_veilFrame = XCB_NONE;
    // Beyond the root a request for its pixels fails as a whole: such an area is left to the
    // plain capture, which clips it.
    if (!m_usable || area.isEmpty() || !m_rootRect.contains(area))
        return {};
    // Without a compositing manager or a veil the screen is read as it is, at no extra cost but
    // one look a second.
    if (m_idle.isValid() && m_idle.elapsed() < SearchAgainMs)
        return {};
    m_idle.invalidate();
    xcb_connection_t *c = m_connection;
    // Three round trips a frame: the root's children and what the root says, then each child's
    // state and place, then the pixels.
    const auto owner = xcb_get_selection_owner(c, m_compositorSelection);
    const auto tree = xcb_query_tree(c, m_root);
    const auto first = xcb_get_property(c, false, m_root, m_rootPixmapAtoms[0], XCB_ATOM_PIXMAP, 0, 1);
    const auto second = xcb_get_property(c, false, m_root, m_rootPixmapAtoms[1], XCB_ATOM_PIXMAP, 0, 1);
    XcbReply<xcb_get_selection_owner_reply_t> cm(xcb_get_selection_owner_reply(c, owner, nullptr));
    XcbReply<xcb_query_tree_reply_t> children(xcb_query_tree_reply(c, tree, nullptr));
    const xcb_pixmap_t background = backgroundPixmap(first, second);
    if (!cm || cm->owner == XCB_NONE || !children) {
        m_idle.start();
        return {};
    }
    const xcb_window_t *ids = xcb_query_tree_children(children.get());
    std::vector<xcb_window_t> list(ids, ids + xcb_query_tree_children_length(children.get()));
    if (list != m_children || !m_sinceSearch.isValid() || m_sinceSearch.elapsed() >= SearchAgainMs) {
        m_children = list;
        const std::optional<VeilWindow> veil = findVeil(c, m_root);
        m_veil = veil ? veil->frame : XCB_NONE;
        m_sinceSearch.start();
    }
    if (m_veil == XCB_NONE) {
        m_idle.start();
        return {};
    }

    std::vector<xcb_get_window_attributes_cookie_t> states;
    std::vector<xcb_get_geometry_cookie_t> places;
    for (xcb_window_t w : list) {
        states.push_back(xcb_get_window_attributes(c, w));
        places.push_back(xcb_get_geometry(c, w));
    }
    std::vector<StackedWindow> stack;
    bool veilShown = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        XcbReply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(c, states[i], nullptr));
        XcbReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, places[i], nullptr));
        // The server's own windows (the compositing manager's overlay) show the blend itself.
        if (!a || !g || a->map_state != XCB_MAP_STATE_VIEWABLE || a->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT
            || (list[i] & m_serverIds) == 0)
            continue;
        if (list[i] == m_veil)
            veilShown = true;
        if (g->depth != 24 && g->depth != 32)
            continue;
        stack.push_back(StackedWindow{list[i],
                                      QRect(g->x + g->border_width, g->y + g->border_width, g->width, g->height),
                                      g->depth == 24});
    }
    if (!veilShown) {
        m_idle.start();
        return {};
    }

    const BeneathPlan plan = planBeneath(stack, area, m_veil);
    std::vector<Fetch> pieces = fetches(plan, stack, background);
    const std::vector<QImage> images = read(pieces);

    QImage out(area.size(), QImage::Format_RGB32);
    out.fill(Qt::black);
    // Opaque pieces are copied row by row; a painter is made only for windows with alpha.
    std::optional<QPainter> painter;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const QImage &image = images[i];
        if (image.isNull())
            continue;
        const Fetch &f = pieces[i];
        if (f.blend) {
            if (!painter) {
                painter.emplace(&out);
                painter->translate(-area.topLeft());
            }
            painter->setClipRegion(f.clip);
            painter->drawImage(f.rect.topLeft(), image);
            continue;
        }
        for (const QRect &r : f.clip) {
            const QPoint from = r.topLeft() - f.rect.topLeft();
            const QPoint to = r.topLeft() - area.topLeft();
            for (int y = 0; y < r.height(); ++y)
                std::memcpy(out.scanLine(to.y() + y) + to.x() * 4, image.constScanLine(from.y() + y) + from.x() * 4,
                            std::size_t(r.width()) * 4);
        }
    }
    if (painter)
        painter->end();
    m_veilFrame = m_veil;
    return out;
}

std::vector<BeneathCapture::Fetch> BeneathCapture::fetches(const BeneathPlan &plan,
                                                           const std::vector<StackedWindow> &stack,
                                                           xcb_pixmap_t background)
{
    std::vector<Fetch> list;
    QRegion rest = plan.background;
    if (background != XCB_NONE) {
        const QRegion fromPixmap = rest & m_pixmapRect;
        if (!fromPixmap.isEmpty())
            list.push_back(Fetch{background, fromPixmap.boundingRect(), QPoint(0, 0), fromPixmap, false});
        rest -= fromPixmap;
    }
    if (!rest.isEmpty())
        list.push_back(Fetch{m_root, rest.boundingRect(), QPoint(0, 0), rest, false});
    for (const BeneathPiece &piece : plan.pieces) {
        QPoint origin;
        for (const StackedWindow &w : stack)
            if (w.id == piece.id)
                origin = w.rect.topLeft();
        list.push_back(Fetch{piece.id, piece.fetch, origin, piece.shown, piece.blend});
    }
    return list;
}

// All requests go out before the first answer is read; with shared memory each lands at its own
// place of one segment. A window gone in between gives no pixels, and what lies under it shows.
std::vector<QImage> BeneathCapture::read(std::vector<Fetch> &list)
{
    xcb_connection_t *c = m_connection;
    std::size_t total = 0;
    for (Fetch &f : list) {
        f.offset = total;
        total += std::size_t(f.rect.width()) * std::size_t(f.rect.height()) * 4;
    }
    std::vector<QImage> images(list.size());
    const auto request = [&](const Fetch &f) {
        const QPoint at = f.rect.topLeft() - f.origin;
        return std::tuple{std::int16_t(at.x()), std::int16_t(at.y()), std::uint16_t(f.rect.width()),
                          std::uint16_t(f.rect.height())};
    };
    const auto wrap = [](const std::uint8_t *data, std::size_t bytes, const Fetch &f) {
        const qsizetype stride = qsizetype(f.rect.width()) * 4;
        if (bytes < std::size_t(stride) * std::size_t(f.rect.height()))
            return QImage();
        // Depth 32 carries premultiplied alpha, as compositing managers read it.
        return QImage(data, f.rect.width(), f.rect.height(), stride,
                      f.blend ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    };
    if (m_segment.reserve(total)) {
        std::vector<xcb_shm_get_image_cookie_t> cookies;
        for (const Fetch &f : list) {
            const auto [x, y, w, h] = request(f);
            cookies.push_back(xcb_shm_get_image(c, f.drawable, x, y, w, h, ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                                m_segment.id(), std::uint32_t(f.offset)));
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            xcb_generic_error_t *error = nullptr;
            XcbReply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(c, cookies[i], &error));
            xcbReply(error);
            if (reply)
                images[i] = wrap(m_segment.data() + list[i].offset,
                                 std::min<std::size_t>(reply->size, m_segment.size() - list[i].offset), list[i]);
        }
        return images;
    }
    std::vector<xcb_get_image_cookie_t> cookies;
    for (const Fetch &f : list) {
        const auto [x, y, w, h] = request(f);
        cookies.push_back(xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, f.drawable, x, y, w, h, ~0u));
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        xcb_generic_error_t *error = nullptr;
        XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(c, cookies[i], &error));
        xcbReply(error);
        if (reply)
            // A copy: the reply is freed here.
            images[i] =
                wrap(xcb_get_image_data(reply.get()), std::size_t(xcb_get_image_data_length(reply.get())), list[i])
                    .copy();
    }
    return images;
}

} // namespace shared::x11
