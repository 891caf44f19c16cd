// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What lies beneath the veil, read back on a real X server. The test is its own compositing
// manager (it owns the selection and redirects the root's children, painting nothing), lays a
// background pixmap on the root, and stacks plain windows of known colours, a window with an
// alpha channel, the marked veil and one window above it: every pixel rebuilt must be the one
// the desktop would show without the veil.

#include "shared/x11/BeneathCapture.h"
#include "shared/x11/VeilWindow.h"
#include "shared/x11/XcbConnection.h"

#include <QGuiApplication>
#include <QTest>

#include <xcb/composite.h>

#include <cstdlib>
#include <optional>

using namespace shared::x11;

namespace {

const QSize PixmapSize(400, 300);
// The root's own pixels show its colour only where no window lies: under the veil they are
// what the compositing manager left there (its output, or nothing at all here).
constexpr std::uint32_t RootColour = 0x336699;
const QRect VeilPlace(0, 0, 600, 500);
const QRect Lower(50, 40, 100, 80);
constexpr std::uint32_t LowerColour = 0xc03010;
const QRect Alpha(120, 60, 80, 60);
constexpr std::uint32_t AlphaPixel = 0x80402010; // premultiplied: half of a dark orange
const QRect Above(300, 250, 60, 40);
constexpr std::uint32_t AboveColour = 0x10a040;

QRgb patternAt(int x, int y) { return qRgb((x * 5) & 255, (y * 3) & 255, (x * 7 + y * 11) & 255); }

std::optional<QRgb> expectedAt(int x, int y)
{
    const QPoint p(x, y);
    if (VeilPlace.contains(p) && !QRect(QPoint(), PixmapSize).contains(p) && !Lower.contains(p) && !Alpha.contains(p)
        && !Above.contains(p))
        return std::nullopt;
    if (Above.contains(p))
        return 0xff000000 | AboveColour;
    QRgb base = QRect(QPoint(), PixmapSize).contains(p) ? patternAt(x, y) : 0xff000000 | RootColour;
    if (Lower.contains(p))
        base = 0xff000000 | LowerColour;
    if (Alpha.contains(p)) {
        const int a = int(AlphaPixel >> 24);
        const auto over = [&](int shift) {
            return int((AlphaPixel >> shift) & 255) + ((int(base >> shift) & 255) * (255 - a) + 127) / 255;
        };
        base = qRgb(over(16), over(8), over(0));
    }
    return base;
}

} // namespace

class TestBeneathCapture : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rebuildsWhatLiesBeneath_data();
    void rebuildsWhatLiesBeneath();
    void nothingToLeaveOut();

private:
    xcb_window_t window(const QRect &place, bool alpha, std::uint32_t pixel);

    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_visualid_t m_argbVisual = 0;
    xcb_window_t m_owner = XCB_NONE;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
    xcb_window_t m_veil = XCB_NONE;
};

xcb_window_t TestBeneathCapture::window(const QRect &place, bool alpha, std::uint32_t pixel)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    const xcb_window_t w = xcb_generate_id(m_c);
    // The server paints the background pixel itself, into the window's own pixmap.
    if (alpha) {
        const xcb_colormap_t map = xcb_generate_id(m_c);
        xcb_create_colormap(m_c, XCB_COLORMAP_ALLOC_NONE, map, m_root, m_argbVisual);
        const std::uint32_t values[] = {pixel, 0, 1, map};
        xcb_create_window(m_c, 32, w, m_root, std::int16_t(place.x()), std::int16_t(place.y()),
                          std::uint16_t(place.width()), std::uint16_t(place.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          m_argbVisual,
                          XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_COLORMAP, values);
    } else {
        const std::uint32_t values[] = {pixel, 1};
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, w, m_root, std::int16_t(place.x()), std::int16_t(place.y()),
                          std::uint16_t(place.width()), std::uint16_t(place.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    }
    xcb_map_window(m_c, w);
    return w;
}

void TestBeneathCapture::initTestCase()
{
    m_c = connection();
    QVERIFY(m_c);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
    m_root = screen->root;
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d))
        if (d.data->depth == 32)
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && !m_argbVisual)
                    m_argbVisual = v.data->visual_id;
    QVERIFY2(m_argbVisual, "no 32-bit visual");

    // The root's own colour, painted before the windows are taken off the screen.
    const std::uint32_t rootColour = RootColour;
    xcb_change_window_attributes(m_c, m_root, XCB_CW_BACK_PIXEL, &rootColour);
    xcb_clear_area(m_c, 0, m_root, 0, 0, 0, 0);

    // The compositing manager's part: the selection, and every top-level window kept off screen.
    xcb_composite_query_version_reply_t *version =
        xcb_composite_query_version_reply(m_c, xcb_composite_query_version(m_c, 0, 4), nullptr);
    QVERIFY2(version, "no Composite extension");
    std::free(version);
    m_owner = xcb_generate_id(m_c);
    xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_owner, m_root, -10, -10, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    m_selection = atom(m_c, "_NET_WM_CM_S0");
    xcb_set_selection_owner(m_c, m_owner, m_selection, XCB_CURRENT_TIME);
    xcb_composite_redirect_subwindows(m_c, m_root, XCB_COMPOSITE_REDIRECT_MANUAL);

    // The desktop's picture, smaller than the screen: beyond it the root's own colour shows.
    const xcb_pixmap_t pixmap = xcb_generate_id(m_c);
    xcb_create_pixmap(m_c, screen->root_depth, pixmap, m_root, std::uint16_t(PixmapSize.width()),
                      std::uint16_t(PixmapSize.height()));
    const xcb_gcontext_t gc = xcb_generate_id(m_c);
    xcb_create_gc(m_c, gc, pixmap, 0, nullptr);
    std::vector<std::uint32_t> rows(std::size_t(PixmapSize.width()) * 50);
    for (int top = 0; top < PixmapSize.height(); top += 50) {
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < PixmapSize.width(); ++x)
                rows[std::size_t(y * PixmapSize.width() + x)] = patternAt(x, top + y) & 0xffffff;
        xcb_put_image(m_c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, std::uint16_t(PixmapSize.width()), 50, 0,
                      std::int16_t(top), 0, screen->root_depth, std::uint32_t(rows.size() * 4),
                      reinterpret_cast<const std::uint8_t *>(rows.data()));
    }
    xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, atom(m_c, "_XROOTPMAP_ID"), XCB_ATOM_PIXMAP, 32, 1,
                        &pixmap);

    window(Lower, false, LowerColour);
    window(Alpha, true, AlphaPixel);
    m_veil = window(VeilPlace, true, 0x99999999);
    markVeil(m_c, m_veil);
    window(Above, false, AboveColour);
    free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
}

void TestBeneathCapture::rebuildsWhatLiesBeneath_data()
{
    QTest::addColumn<bool>("shared");
    for (const bool shared : {true, false})
        // clang-format off
        QTest::newRow(shared ? "shared memory" : "plain requests") << shared;
    // clang-format on
}

void TestBeneathCapture::rebuildsWhatLiesBeneath()
{
    QFETCH(bool, shared);
    BeneathCapture capture(m_c, m_root);
    if (!shared)
        capture.avoidSharedMemory();
    // Grabbed in turn with one capture object: the segment grows, the window list is reused.
    const QList<QRect> areas{
        QRect(10, 10, 20, 20),   // the background picture alone
        QRect(135, 105, 30, 30), // across the lower window's corner, under the alpha window
        QRect(110, 50, 100, 80), // the alpha window over the lower window and the picture
        QRect(380, 280, 40, 40), // across the picture's corner
        QRect(590, 490, 20, 20), // across the veil's corner into the root's own colour
        QRect(290, 240, 80, 60), // the window above the veil
        QRect(0, 0, 420, 320),   // all of it at once
        QRect(0, 0, 1, 1),       // the screen's first pixel
    };
    for (const QRect &area : areas) {
        const QImage image = capture.grab(area);
        QVERIFY2(!image.isNull(), qPrintable(QStringLiteral("nothing for %1,%2").arg(area.x()).arg(area.y())));
        QCOMPARE(capture.veilFrame(), m_veil);
        QCOMPARE(image.size(), area.size());
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x) {
                const QPoint p = area.topLeft() + QPoint(x, y);
                const std::optional<QRgb> expected = expectedAt(p.x(), p.y());
                if (!expected)
                    continue;
                const QRgb got = image.pixel(x, y), want = *expected;
                const bool near = std::abs(qRed(got) - qRed(want)) <= 1 && std::abs(qGreen(got) - qGreen(want)) <= 1
                                  && std::abs(qBlue(got) - qBlue(want)) <= 1;
                if (!near)
                    QFAIL(qPrintable(QStringLiteral("screen pixel %1,%2: %3 instead of %4")
                                         .arg(p.x())
                                         .arg(p.y())
                                         .arg(got & 0xffffff, 6, 16, QLatin1Char('0'))
                                         .arg(want & 0xffffff, 6, 16, QLatin1Char('0'))));
            }
    }
}

// The screen as it is says the same when there is no veil shown or no compositing manager, and
// an area across the screen's edge is better clipped: the caller reads the screen instead, and a veil shown again or a compositing manager started is followed
// within a second.
void TestBeneathCapture::nothingToLeaveOut()
{
    const QRect area(10, 10, 5, 5);
    BeneathCapture capture(m_c, m_root);
    QVERIFY(!capture.grab(area).isNull());
    // Across the screen's edge: the plain capture clips it.
    QVERIFY(capture.grab(QRect(-5, -5, 10, 10)).isNull());
    QVERIFY(!capture.grab(area).isNull());
    xcb_unmap_window(m_c, m_veil);
    QVERIFY(capture.grab(area).isNull());
    QCOMPARE(capture.veilFrame(), xcb_window_t(XCB_NONE));
    xcb_map_window(m_c, m_veil);
    QTRY_VERIFY_WITH_TIMEOUT(!capture.grab(area).isNull(), 3000);
    QCOMPARE(capture.veilFrame(), m_veil);

    xcb_set_selection_owner(m_c, XCB_NONE, m_selection, XCB_CURRENT_TIME);
    QVERIFY(capture.grab(area).isNull());
    xcb_set_selection_owner(m_c, m_owner, m_selection, XCB_CURRENT_TIME);
    QTRY_VERIFY_WITH_TIMEOUT(!capture.grab(area).isNull(), 3000);
}

QTEST_MAIN(TestBeneathCapture)
#include "tst_beneathcapture.moc"
