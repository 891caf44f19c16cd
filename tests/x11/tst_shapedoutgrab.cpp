// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/BeneathRequest.h"
#include "gui/platform/x11/ShapedOutGrab.h"
#include "shared/x11/XcbConnection.h"
#include "shared/x11/XcbReply.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <memory>
#include <optional>

// An opaque window read beneath on a real X server without a compositor: it leaves the screen
// for the grab, so the grab sees the window below it, and comes back with the shape it had,
// whether the reading is answered, cancelled or the window goes first.

namespace {

const QColor Below(20, 140, 60), Veil(200, 60, 200);

// Creates an unshown, frameless top-level window painted wholly in colour at place; the caller
// owns the returned widget.
QWidget *solid(const QColor &colour, const QRect &place)
{
    auto *w = new QWidget(nullptr, Qt::FramelessWindowHint);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
    w->setGeometry(place);
    return w;
}

// The window's bounding shape: none when it is the whole window.
std::optional<QList<QRect>> boundingShape(QWidget *window)
{
    xcb_connection_t *c = shared::x11::connection();
    const auto id = xcb_window_t(window->winId());
    const auto extents =
        shared::x11::xcbReply(xcb_shape_query_extents_reply(c, xcb_shape_query_extents(c, id), nullptr));
    if (!extents || !extents->bounding_shaped)
        return std::nullopt;
    const auto reply = shared::x11::xcbReply(
        xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, id, XCB_SHAPE_SK_BOUNDING), nullptr));
    QList<QRect> rects;
    const xcb_rectangle_t *r = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int i = 0; i < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++i)
        rects.append(QRect(r[i].x, r[i].y, r[i].width, r[i].height));
    return rects;
}

// Reads one screen pixel from the root window, so it sees whatever window shows at p, the veil or
// the one below it.
QRgb onScreen(QPoint p)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, p.x(), p.y(), 1, 1).toImage().pixel(0, 0);
}

// Spies on both outcomes at once, so that count tells whether exactly one answer of either kind
// came.
struct Answers {
    explicit Answers(platform::BeneathRequest *request)
        : ready(request, &platform::BeneathRequest::ready), failed(request, &platform::BeneathRequest::failed)
    {
    }
    int count() const { return int(ready.size() + failed.size()); }
    QSignalSpy ready, failed;
};

// The three ways a reading ends, one per data row.
enum class End { Answered, Cancelled, WindowGone };

} // namespace

Q_DECLARE_METATYPE(End)

class TestShapedOutGrab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void offTheScreenForTheGrab_data();
    void offTheScreenForTheGrab();

private:
    // Covers the veil's place (100,100 120x80) wholly, so a pixel inside the veil shows Below once
    // the veil is off the screen.
    std::unique_ptr<QWidget> m_below;
};

void TestShapedOutGrab::initTestCase()
{
    QVERIFY(shared::x11::connection());
    m_below.reset(solid(Below, QRect(0, 0, 400, 300)));
    m_below->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_below.get()));
}

void TestShapedOutGrab::cleanupTestCase() { m_below.reset(); }

void TestShapedOutGrab::offTheScreenForTheGrab_data()
{
    QTest::addColumn<End>("end");
    QTest::addColumn<QRegion>("mask"); // empty: none
    // The mask keeps only the veil's left 60 of 120 pixels; the point 10,10 inside it still shows
    // Veil, so both rows check the same pixel.
    const QRegion left(0, 0, 60, 80);
    // clang-format off
    QTest::newRow("answered") << End::Answered << QRegion();
    QTest::newRow("answered, masked") << End::Answered << left;
    QTest::newRow("cancelled") << End::Cancelled << QRegion();
    QTest::newRow("cancelled, masked") << End::Cancelled << left;
    QTest::newRow("window gone") << End::WindowGone << QRegion();
    // clang-format on
}

void TestShapedOutGrab::offTheScreenForTheGrab()
{
    QFETCH(End, end);
    QFETCH(QRegion, mask);
    const QRect place(100, 100, 120, 80);
    const QPoint inside = place.topLeft() + QPoint(10, 10);
    // The QPointer turns null when owner deletes the window in the WindowGone row, while owner
    // alone holds it.
    QPointer<QWidget> veil = solid(Veil, place);
    std::unique_ptr<QWidget> owner(veil);
    if (!mask.isEmpty())
        veil->setMask(mask);
    veil->show();
    QVERIFY(QTest::qWaitForWindowExposed(veil));
    // Mapping and painting reach the server later, so the pixel is polled until the veil shows.
    QTRY_COMPARE(onScreen(inside), Veil.rgb());
    const std::optional<QList<QRect>> before = boundingShape(veil);
    // An unmasked window has no bounding shape; a masked one reports its rectangles, kept to
    // compare once it is back.
    QCOMPARE(before.has_value(), !mask.isEmpty());

    auto request = std::make_unique<platform::BeneathRequest>();
    Answers answers(request.get());
    platform::x11::grabBeneathShapedOut(veil, request.get());
    // Off the screen without waiting, and nothing answered yet.
    QCOMPARE(boundingShape(veil), std::optional<QList<QRect>>(QList<QRect>()));
    QTRY_COMPARE(onScreen(inside), Below.rgb());
    QCOMPARE(answers.count(), 0);

    switch (end) {
    case End::Answered: {
        QTRY_COMPARE(answers.count(), 1);
        QCOMPARE(answers.ready.size(), 1);
        // The first argument of the first ready signal is the image read beneath.
        const QImage beneath = answers.ready.first().first().value<QImage>();
        // The image is in device pixels; at a ratio of 1 it is 120x80, and 100,70 lies right of
        // the 60-pixel mask, so it checks the part the mask would hide too.
        QCOMPARE(beneath.size(), place.size() * veil->devicePixelRatio());
        // What lies below, not the window itself.
        QCOMPARE(beneath.pixel(10, 10), Below.rgb());
        QCOMPARE(beneath.pixel(100, 70), Below.rgb());
        break;
    }
    case End::Cancelled:
        // Destroying the request is the cancel: no answer may follow it.
        request.reset();
        break;
    case End::WindowGone:
        // Deleting the window must end the reading with failed; there is then no shape left to
        // check, hence the early return.
        owner.reset();
        QTRY_COMPARE(answers.count(), 1);
        QCOMPARE(answers.failed.size(), 1);
        return;
    }
    // Back as it was, on the screen too.
    QCOMPARE(boundingShape(veil), before);
    QTRY_COMPARE(onScreen(inside), Veil.rgb());
    // Waits so that an answer arriving late would be counted: one after an answer, none after a
    // cancel.
    QTest::qWait(300);
    QCOMPARE(answers.count(), end == End::Answered ? 1 : 0);
}

QTEST_MAIN(TestShapedOutGrab)
#include "tst_shapedoutgrab.moc"
