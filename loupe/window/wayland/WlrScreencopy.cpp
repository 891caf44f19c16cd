// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/wayland/WlrScreencopy.h"

#include "logic/OutputRegion.h"

#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <QFile>
#include <QPainter>

#include <wayland-client.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace loupe {

namespace {

// A compositor that takes longer than this for one frame is stuck, not slow.
constexpr std::chrono::milliseconds FrameTimeout{1000};

// wl_shm formats in memory order on a little-endian machine, as QImage reads them.
std::optional<QImage::Format> imageFormat(std::uint32_t format)
{
    // Any other offer gives nullopt, which onBuffer skips as unreadable; ARGB and XRGB share one
    // opaque format, so alpha is dropped.
    switch (format) {
    case WL_SHM_FORMAT_ARGB8888:
    case WL_SHM_FORMAT_XRGB8888:
        return QImage::Format_RGB32;
    case WL_SHM_FORMAT_ABGR8888:
    case WL_SHM_FORMAT_XBGR8888:
        return QImage::Format_RGBX8888;
    default:
        return std::nullopt;
    }
}

// data is the WlrScreencopy the constructor passed to wl_registry_add_listener, so this cast holds
// only for that registry.
void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    static_cast<WlrScreencopy *>(data)->global(registry, name, interface, version);
}

void onGlobalRemove(void *data, wl_registry *, uint32_t name)
{
    static_cast<WlrScreencopy *>(data)->globalRemoved(name);
}

const wl_registry_listener registryListener = {onGlobal, onGlobalRemove};

// data is the bool roundTrip lends for one wait; the callback's serial is not needed.
void onSyncDone(void *data, wl_callback *, uint32_t) { *static_cast<bool *>(data) = true; }

const wl_callback_listener syncListener = {onSyncDone};

} // namespace

// Filled by the frame listener while copyRegion waits; it lives on copyRegion's stack, which
// destroys the frame handle before it returns.
struct WlrScreencopy::Frame {
    std::optional<std::uint32_t> format; // the first shm offer QImage can read
    int width = 0, height = 0, stride = 0;
    std::uint32_t flags = 0;
    bool described = false; // every buffer offer has come
    bool ready = false;
    bool failed = false;
};

namespace {

using Frame = WlrScreencopy::Frame;

void onBuffer(void *data, zwlr_screencopy_frame_v1 *frame, uint32_t format, uint32_t width, uint32_t height,
              uint32_t stride)
{
    auto *f = static_cast<Frame *>(data);
    // Only the first readable offer is kept; later offers and formats imageFormat rejects are
    // ignored. Example: offers of XBGR8888 then ARGB8888 keep XBGR8888 and its sizes.
    if (!f->format && imageFormat(format)) {
        f->format = format;
        f->width = int(width);
        f->height = int(height);
        f->stride = int(stride);
    }
    // Before version 3 the single shm offer is all there is.
    if (zwlr_screencopy_frame_v1_get_version(frame) < ZWLR_SCREENCOPY_FRAME_V1_BUFFER_DONE_SINCE_VERSION)
        f->described = true;
}

void onFlags(void *data, zwlr_screencopy_frame_v1 *, uint32_t flags) { static_cast<Frame *>(data)->flags = flags; }

void onReady(void *data, zwlr_screencopy_frame_v1 *, uint32_t, uint32_t, uint32_t)
{
    static_cast<Frame *>(data)->ready = true;
}

void onFailed(void *data, zwlr_screencopy_frame_v1 *) { static_cast<Frame *>(data)->failed = true; }

// Damage and dmabuf offers are not used, but the listener table needs a function for every event.
void onDamage(void *, zwlr_screencopy_frame_v1 *, uint32_t, uint32_t, uint32_t, uint32_t) {}
void onDmabuf(void *, zwlr_screencopy_frame_v1 *, uint32_t, uint32_t, uint32_t) {}

void onBufferDone(void *data, zwlr_screencopy_frame_v1 *) { static_cast<Frame *>(data)->described = true; }

// The order is the listener struct's, one function per event.
const zwlr_screencopy_frame_v1_listener frameListener = {onBuffer, onFlags,  onReady,     onFailed,
                                                         onDamage, onDmabuf, onBufferDone};

} // namespace

// The deleter of m_connection, so the display is disconnected when the object goes.
void WlrScreencopy::Disconnect::operator()(wl_display *display) const { wl_display_disconnect(display); }

WlrScreencopy::Connection WlrScreencopy::connect(const QString &name)
{
    // An empty name after trimming passes nullptr, which lets libwayland pick its default socket.
    const QByteArray encoded = QFile::encodeName(name.trimmed());
    wl_display *display = wl_display_connect(encoded.isEmpty() ? nullptr : encoded.constData());
    // No connection: reachable stays false and there is no capture.
    if (!display)
        return {};
    // The constructor is private, so std::make_unique cannot reach it. A failed trip below returns
    // reachable false, and this pointer then disconnects.
    std::unique_ptr<WlrScreencopy> capture(new WlrScreencopy(display));
    // The first trip brings the globals, the second the outputs' descriptions.
    if (!capture->roundTrip() || !capture->roundTrip())
        return {};
    // Both trips answered: a compositor without the manager or shm is reachable but gives no
    // capture, and this object is destroyed.
    if (!capture->m_manager || !capture->m_shm)
        return {true, nullptr};
    return {true, std::move(capture)};
}

// m_display is a plain copy of the pointer m_connection owns; the registry's globals arrive only
// when a round trip dispatches them.
WlrScreencopy::WlrScreencopy(wl_display *display) : m_connection(display), m_display(display)
{
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener, this);
}

WlrScreencopy::~WlrScreencopy()
{
    // The buffer and the outputs go after this body, the display last of all.
    if (m_manager)
        zwlr_screencopy_manager_v1_destroy(m_manager);
    if (m_shm)
        wl_shm_destroy(m_shm);
    if (m_registry)
        wl_registry_destroy(m_registry);
}

// Only the first shm and screen-copy manager are bound; every wl_output goes to m_outputs, and
// each xdg-output manager announced goes to useXdgOutput.
void WlrScreencopy::global(wl_registry *registry, std::uint32_t name, const char *interface, std::uint32_t version)
{
    if (std::strcmp(interface, wl_output_interface.name) == 0) {
        m_outputs.add(registry, name, version);
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !m_shm) {
        m_shm = static_cast<wl_shm *>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, zwlr_screencopy_manager_v1_interface.name) == 0 && !m_manager) {
        // Version 3 at most, the highest whose events frameListener handles, buffer_done among
        // them.
        m_manager = static_cast<zwlr_screencopy_manager_v1 *>(wl_registry_bind(registry, name,
                                                                               &zwlr_screencopy_manager_v1_interface,
                                                                               std::min<std::uint32_t>(version, 3)));
    } else if (std::strcmp(interface, zxdg_output_manager_v1_interface.name) == 0) {
        m_outputs.useXdgOutput(static_cast<zxdg_output_manager_v1 *>(
            wl_registry_bind(registry, name, &zxdg_output_manager_v1_interface, std::min<std::uint32_t>(version, 3))));
    }
}

// Only outputs follow a removal; a bound shm or manager stays bound.
void WlrScreencopy::globalRemoved(std::uint32_t name) { m_outputs.remove(name); }

// The callback is destroyed whether or not the compositor answered, before done leaves scope, so
// no later dispatch writes to it.
bool WlrScreencopy::roundTrip()
{
    bool done = false;
    wl_callback *callback = wl_display_sync(m_display);
    wl_callback_add_listener(callback, &syncListener, &done);
    const bool answered = waitFor([&] { return done; });
    wl_callback_destroy(callback);
    return answered;
}

// wl_display_roundtrip() would wait for ever on a stuck compositor; this gives up.
bool WlrScreencopy::waitFor(const std::function<bool()> &done)
{
    // One deadline for the whole wait, not per poll: events that never satisfy done still end it
    // after FrameTimeout.
    const auto deadline = std::chrono::steady_clock::now() + FrameTimeout;
    while (true) {
        // Events already queued may satisfy done before anything is read.
        if (wl_display_dispatch_pending(m_display) < 0)
            return false;
        if (done())
            return true;
        // prepare_read refuses while events are queued; dispatching them and trying again is
        // libwayland's read order. Every path after a successful prepare_read then reads or
        // cancels.
        while (wl_display_prepare_read(m_display) != 0)
            if (wl_display_dispatch_pending(m_display) < 0)
                return false;
        // EAGAIN means the socket is full; the rest goes on a later flush, so only other errors
        // end the wait.
        if (wl_display_flush(m_display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(m_display);
            return false;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd fd{wl_display_get_fd(m_display), POLLIN, 0};
        // A passed deadline skips the poll and counts as a timeout. Example: 3 ms left polls 3 ms;
        // -2 ms gives 0.
        const int polled = left.count() > 0 ? poll(&fd, 1, int(left.count())) : 0;
        if (polled <= 0) {
            wl_display_cancel_read(m_display);
            // An interrupted poll cancels the read and starts over with the time left.
            if (polled < 0 && errno == EINTR)
                continue;
            return false;
        }
        // Read events are only queued here; the next turn dispatches them.
        if (wl_display_read_events(m_display) < 0)
            return false;
    }
}

QImage WlrScreencopy::grab(const QRect &area)
{
    // An empty area or a connection already in a protocol error gives a null image with no request
    // sent.
    if (area.isEmpty() || wl_display_get_error(m_display) != 0)
        return {};
    // Only one output's part of the area is copied; the rest of the canvas stays black.
    const OutputRegion region = regionOnOutputs(area, m_outputs.layout());
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    // An area off every output gives an all-black image, not a null one.
    if (region.output < 0)
        return image;
    QImage part = copyRegion(region.output, region.local);
    // A compositor failure gives a null image for the whole grab, not black pixels.
    if (part.isNull())
        return {};
    if (part.size() != region.local.size()) {
        // A scaled output gives more pixels than the X display has: one per X pixel is kept.
        part = part.scaled(region.local.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    // When the copied part is the whole area the black canvas is not needed; the conversion also
    // turns an RGBX8888 copy into RGB32.
    if (region.desktop == area)
        return part.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    // region.desktop is in desktop coordinates, so the area's corner is taken off. Example: area
    // at (100,50), part at (120,50) is drawn at (20,0).
    painter.drawImage(region.desktop.topLeft() - area.topLeft(), part);
    return image;
}

QImage WlrScreencopy::copyRegion(int output, const QRect &local)
{
    Frame frame;
    zwlr_screencopy_frame_v1 *handle =
        zwlr_screencopy_manager_v1_capture_output_region(m_manager, 0, m_outputs.output(output), local.x(), local.y(),
                                                         local.width(), local.height());
    zwlr_screencopy_frame_v1_add_listener(handle, &frameListener, &frame);
    QImage image;
    // First wait: the buffer offers. A failure, a timeout or no readable format skips the copy and
    // gives a null image.
    if (waitFor([&] { return frame.described || frame.failed; }) && frame.format && !frame.failed) {
        if (wl_buffer *buffer = m_buffer.buffer(m_shm, *frame.format, frame.width, frame.height, frame.stride)) {
            zwlr_screencopy_frame_v1_copy(handle, buffer);
            // Second wait: the compositor has written the buffer (ready) or given up (failed).
            if (waitFor([&] { return frame.ready || frame.failed; }) && frame.ready) {
                // A view of the shared memory, copied out before the next frame writes there.
                const QImage view(m_buffer.pixels(), frame.width, frame.height, frame.stride,
                                  *imageFormat(*frame.format));
                // With Y_INVERT the rows arrive bottom first; mirrored() also makes the copy out
                // of the shared memory.
                const bool upsideDown = frame.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT;
                image = upsideDown ? view.mirrored(false, true) : view.copy();
            }
        }
    }
    zwlr_screencopy_frame_v1_destroy(handle);
    return image;
}

} // namespace loupe
