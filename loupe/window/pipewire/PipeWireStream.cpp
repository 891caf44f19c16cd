// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/pipewire/PipeWireStream.h"

#include <QGuiApplication>
#include <QScreen>

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <cstring>
#include <optional>

namespace loupe {

namespace {

// Each alpha format is taken as its padded twin, so the fourth byte is never read as transparency;
// any other format gives nullopt, which formatChanged turns into a stream error.
std::optional<StreamPixels> streamPixels(std::uint32_t format)
{
    switch (format) {
    case SPA_VIDEO_FORMAT_BGRx:
    case SPA_VIDEO_FORMAT_BGRA:
        return StreamPixels::BGRx;
    case SPA_VIDEO_FORMAT_RGBx:
    case SPA_VIDEO_FORMAT_RGBA:
        return StreamPixels::RGBx;
    case SPA_VIDEO_FORMAT_xRGB:
    case SPA_VIDEO_FORMAT_ARGB:
        return StreamPixels::xRGB;
    case SPA_VIDEO_FORMAT_xBGR:
    case SPA_VIDEO_FORMAT_ABGR:
        return StreamPixels::xBGR;
    default:
        return std::nullopt;
    }
}

// Raw video in byte orders the loupe reads, any size and rate.
const spa_pod *formatOffer(spa_pod_builder &builder)
{
    // The first value of each range is the preferred one: 1024 x 768 within 1 x 1 to 16384 x
    // 16384, and a rate from 0/1 to 1000/1 that prefers 0/1.
    spa_rectangle size{1024, 768}, smallest{1, 1}, largest{16384, 16384};
    spa_fraction rate{0, 1}, slowest{0, 1}, fastest{1000, 1};
    // The count 9 covers the default and the eight choices after it, with BGRx given twice: once
    // as the default, once in the list. These are the same eight formats that streamPixels
    // accepts.
    return static_cast<const spa_pod *>(
        spa_pod_builder_add_object(&builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType,
                                   SPA_POD_Id(SPA_MEDIA_TYPE_video), SPA_FORMAT_mediaSubtype,
                                   SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
                                   SPA_POD_CHOICE_ENUM_Id(9, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx,
                                                          SPA_VIDEO_FORMAT_BGRA, SPA_VIDEO_FORMAT_RGBx,
                                                          SPA_VIDEO_FORMAT_RGBA, SPA_VIDEO_FORMAT_xRGB,
                                                          SPA_VIDEO_FORMAT_ARGB, SPA_VIDEO_FORMAT_xBGR,
                                                          SPA_VIDEO_FORMAT_ABGR),
                                   SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&size, &smallest, &largest),
                                   SPA_FORMAT_VIDEO_framerate,
                                   SPA_POD_CHOICE_RANGE_Fraction(&rate, &slowest, &fastest)));
}

// Memory the loupe can read straight away; GPU buffers would need a graphics context.
const spa_pod *buffersOffer(spa_pod_builder &builder)
{
    // A flags choice built from the data-type bits, so only MemFd or MemPtr buffers can be agreed
    // on; with PW_STREAM_FLAG_MAP_BUFFERS their memory comes mapped into datas[0].data.
    return static_cast<const spa_pod *>(
        spa_pod_builder_add_object(&builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers,
                                   SPA_PARAM_BUFFERS_dataType,
                                   SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemFd) | (1 << SPA_DATA_MemPtr))));
}

// The cursor's place beside each frame. Compositors write the pointer's picture after it without
// asking how much room there is, so room is offered for the largest they send (mutter's 384 x 384),
// though only the place is read.
constexpr int CursorMetaSize(int width, int height)
{
    // The two headers plus 4 bytes per pixel of the picture: 384 x 384 needs the headers plus
    // 589824 bytes, and 1 x 1 needs the headers plus 4.
    return int(sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap)) + width * height * 4;
}

// The default and the upper bound are both the 384 x 384 size, so the largest picture always fits.
const spa_pod *cursorOffer(spa_pod_builder &builder)
{
    return static_cast<const spa_pod *>(
        spa_pod_builder_add_object(&builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type,
                                   SPA_POD_Id(SPA_META_Cursor), SPA_PARAM_META_size,
                                   SPA_POD_CHOICE_RANGE_Int(CursorMetaSize(384, 384), CursorMetaSize(1, 1),
                                                            CursorMetaSize(384, 384))));
}

} // namespace

// The hooks and event tables live in one heap block owned by the stream: registered listeners keep
// pointers to them, so their addresses must not change while PipeWire can call them.
struct PipeWireStream::Hooks {
    spa_hook core{};
    spa_hook stream{};
    spa_hook link{};
    pw_core_events coreEvents{};
    pw_stream_events streamEvents{};
    pw_proxy_events linkEvents{};
};

PipeWireStream::PipeWireStream() : m_hooks(std::make_unique<Hooks>()) {}

std::unique_ptr<PipeWireStream> PipeWireStream::open(std::uint32_t node, int remote, std::function<void()> broken,
                                                     bool cursorData)
{
    // Must run before any other pw_ call.
    pw_init(nullptr, nullptr);
    std::unique_ptr<PipeWireStream> self(new PipeWireStream);
    self->m_target = node;
    self->m_broken = std::move(broken);
    self->m_cursorData = cursorData;
    // On the session's own daemon the stream is linked to its source here: a session manager,
    // which would link it otherwise, need not be running (and leaves alone a stream that does not
    // ask). A portal's remote is another matter: its session manager links what it permits.
    self->m_linkItself = remote < 0;
    // Every callback below runs on this loop's own thread, not the GUI thread. That is why the
    // fields the GUI reads sit behind m_mutex.
    self->m_loop = pw_thread_loop_new("veilometer-loupe", nullptr);
    if (!self->m_loop)
        return nullptr;
    self->m_context = pw_context_new(pw_thread_loop_get_loop(self->m_loop), nullptr, 0);
    // Each early return drops self, and the destructor frees only what was made, since it checks
    // each pointer in turn.
    if (!self->m_context || pw_thread_loop_start(self->m_loop) < 0)
        return nullptr;

    // Calls on objects owned by the running thread loop are made with its lock held, until the
    // unlock below.
    pw_thread_loop_lock(self->m_loop);
    // A non-negative remote is a file descriptor from a portal; otherwise the default daemon is
    // used.
    self->m_core = remote >= 0 ? pw_context_connect_fd(self->m_context, remote, nullptr, 0)
                               : pw_context_connect(self->m_context, nullptr, 0);
    if (self->m_core) {
        self->m_hooks->coreEvents.version = PW_VERSION_CORE_EVENTS;
        // Only errors about the core object itself, that is the connection, break the stream.
        // Errors sent about other objects are ignored here.
        self->m_hooks->coreEvents.error = [](void *data, uint32_t id, int, int, const char *) {
            if (id == PW_ID_CORE)
                static_cast<PipeWireStream *>(data)->stateChanged(PW_STREAM_STATE_ERROR);
        };
// The macro casts in C's way.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
        pw_core_add_listener(self->m_core, &self->m_hooks->core, &self->m_hooks->coreEvents, self.get());
#pragma GCC diagnostic pop
        // pw_stream_new takes ownership of the properties, so nothing frees them here.
        self->m_stream = pw_stream_new(self->m_core, "veilometer-loupe",
                                       pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                                         PW_KEY_MEDIA_ROLE, "Screen", nullptr));
    }
    // Stays -1 when the core or the stream could not be made, so open returns nullptr.
    int connected = -1;
    if (self->m_stream) {
        Hooks &hooks = *self->m_hooks;
        hooks.streamEvents.version = PW_VERSION_STREAM_EVENTS;
        hooks.streamEvents.state_changed = [](void *data, pw_stream_state, pw_stream_state state, const char *) {
            auto *stream = static_cast<PipeWireStream *>(data);
            // By PAUSED the stream has its own node id, which the link needs; m_link makes sure
            // only one link is made.
            if (state == PW_STREAM_STATE_PAUSED && stream->m_linkItself && !stream->m_link)
                stream->linkToTarget();
            stream->stateChanged(state);
        };
        hooks.streamEvents.param_changed = [](void *data, uint32_t id, const spa_pod *param) {
            if (id == SPA_PARAM_Format)
                static_cast<PipeWireStream *>(data)->formatChanged(param);
        };
        hooks.streamEvents.process = [](void *data) { static_cast<PipeWireStream *>(data)->frameArrived(); };
        pw_stream_add_listener(self->m_stream, &hooks.stream, &hooks.streamEvents, self.get());
        uint8_t memory[1024];
        spa_pod_builder builder{};
        spa_pod_builder_init(&builder, memory, sizeof memory);
        const spa_pod *params[] = {formatOffer(builder)};
        // Without autoconnect the stream waits unlinked until linkToTarget joins it to the node.
        const int autoconnect = self->m_linkItself ? 0 : PW_STREAM_FLAG_AUTOCONNECT;
        connected = pw_stream_connect(self->m_stream, PW_DIRECTION_INPUT, node,
                                      pw_stream_flags(autoconnect | PW_STREAM_FLAG_MAP_BUFFERS), params, 1);
    }
    // The lock is released before returning in every case; on failure self is destroyed outside
    // the lock.
    pw_thread_loop_unlock(self->m_loop);
    if (connected < 0)
        return nullptr;
    return self;
}

// The thread is stopped first, so no callback runs on the other thread while the objects are torn
// down.
PipeWireStream::~PipeWireStream()
{
    if (m_loop)
        pw_thread_loop_stop(m_loop);
    // Taking the stream down passes through its unconnected state: no break to tell of.
    m_broken = nullptr;
    // Objects are torn down in the reverse order of their creation: link, stream, core, context,
    // loop.
    if (m_link)
        pw_proxy_destroy(m_link);
    if (m_stream)
        pw_stream_destroy(m_stream);
    if (m_core)
        pw_core_disconnect(m_core);
    if (m_context)
        pw_context_destroy(m_context);
    if (m_loop)
        pw_thread_loop_destroy(m_loop);
}

void PipeWireStream::linkToTarget()
{
    // SPA_ID_INVALID while the server has not yet given the node an id; then nothing is linked on
    // this call.
    const std::uint32_t own = pw_stream_get_node_id(m_stream);
    if (own == SPA_ID_INVALID)
        return;
    // Data flows from the compositor's node (output) into this stream's node (input).
    pw_properties *properties = pw_properties_new(nullptr, nullptr);
    pw_properties_setf(properties, PW_KEY_LINK_OUTPUT_NODE, "%u", m_target);
    pw_properties_setf(properties, PW_KEY_LINK_INPUT_NODE, "%u", own);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
    m_link = static_cast<pw_proxy *>(
        pw_core_create_object(m_core, "link-factory", PW_TYPE_INTERFACE_Link, PW_VERSION_LINK, &properties->dict, 0));
#pragma GCC diagnostic pop
    // The dictionary goes out with the request, so the properties can be freed at once.
    pw_properties_free(properties);
    if (!m_link) {
        stateChanged(PW_STREAM_STATE_ERROR);
        return;
    }
    // The link goes when the compositor's node does: the stream then simply stops.
    m_hooks->linkEvents.version = PW_VERSION_PROXY_EVENTS;
    // Fires when the server drops the link, for example when the target node disappears.
    m_hooks->linkEvents.removed = [](void *data) {
        static_cast<PipeWireStream *>(data)->stateChanged(PW_STREAM_STATE_ERROR);
    };
    m_hooks->linkEvents.error = [](void *data, int, int, const char *) {
        static_cast<PipeWireStream *>(data)->stateChanged(PW_STREAM_STATE_ERROR);
    };
    pw_proxy_add_listener(m_link, &m_hooks->link, &m_hooks->linkEvents, this);
}

// Runs on the loop thread, like frameArrived, so m_formatSize and m_formatOrder are read there
// without the mutex.
void PipeWireStream::formatChanged(const spa_pod *param)
{
    if (!param)
        return;
    uint32_t mediaType = 0, mediaSubtype = 0;
    spa_video_info_raw info{};
    // A format that is not raw video is ignored quietly. A raw format in an unreadable byte order
    // is an error.
    if (spa_format_parse(param, &mediaType, &mediaSubtype) < 0 || mediaType != SPA_MEDIA_TYPE_video
        || mediaSubtype != SPA_MEDIA_SUBTYPE_raw || spa_format_video_raw_parse(param, &info) < 0)
        return;
    const std::optional<StreamPixels> order = streamPixels(info.format);
    if (!order) {
        stateChanged(PW_STREAM_STATE_ERROR);
        return;
    }
    m_formatSize = QSize(int(info.size.width), int(info.size.height));
    m_formatOrder = *order;
    // Buffer types and the cursor meta can only be offered once a format is fixed.
    uint8_t memory[512];
    spa_pod_builder builder{};
    spa_pod_builder_init(&builder, memory, sizeof memory);
    // Without cursor data the null second entry is never passed, because the count is 1.
    const spa_pod *params[] = {buffersOffer(builder), m_cursorData ? cursorOffer(builder) : nullptr};
    pw_stream_update_params(m_stream, params, m_cursorData ? 2 : 1);
}

void PipeWireStream::frameArrived()
{
    // Only the newest frame matters: older ones waiting are handed straight back.
    pw_buffer *buffer = pw_stream_dequeue_buffer(m_stream);
    if (!buffer)
        return;
    // The cursor is read from every dequeued buffer in order, so the newest place wins. A buffer
    // without the meta leaves the last place as it was.
    readCursor(*buffer->buffer);
    while (pw_buffer *newer = pw_stream_dequeue_buffer(m_stream)) {
        pw_stream_queue_buffer(m_stream, buffer);
        buffer = newer;
        readCursor(*buffer->buffer);
    }
    const spa_buffer *spa = buffer->buffer;
    if (spa->n_datas > 0 && spa->datas[0].data && spa->datas[0].chunk && !m_formatSize.isEmpty()) {
        const spa_data &plane = spa->datas[0];
        const spa_chunk &chunk = *plane.chunk;
        // A zero stride means tightly packed rows: 1920 pixels give 7680 bytes per row.
        const int stride = chunk.stride > 0 ? chunk.stride : 4 * m_formatSize.width();
        // The last row needs only its pixels, not a full stride. At 1920 x 1080 with stride 8192:
        // 8192 * 1079 + 7680 = 8846848 bytes.
        const qint64 needed = qint64(stride) * (m_formatSize.height() - 1) + 4 * m_formatSize.width();
        // An empty chunk carries only the pointer's or damage's news; a torn one is skipped.
        if (chunk.size > 0 && !(chunk.flags & SPA_CHUNK_FLAG_CORRUPTED) && stride >= 4 * m_formatSize.width()
            && qint64(chunk.offset) + needed <= qint64(plane.maxsize)) {
            const uchar *pixels = static_cast<const uchar *>(plane.data) + chunk.offset;
            std::lock_guard lock(m_mutex);
            // The copy is made under the lock, so crop on another thread never sees half a frame.
            // The buffer can then go back to PipeWire.
            m_pixels.assign(pixels, pixels + needed);
            m_size = m_formatSize;
            m_stride = stride;
            m_order = m_formatOrder;
            m_haveFrame = true;
        }
    }
    // Every dequeued buffer is queued back exactly once: the older ones in the loop, the newest
    // here.
    pw_stream_queue_buffer(m_stream, buffer);
}

void PipeWireStream::readCursor(const spa_buffer &buffer)
{
    // Null when no cursor meta was agreed (cursorData false) or the meta is smaller than
    // spa_meta_cursor; the last known place then stays.
    const auto *meta = static_cast<const spa_meta_cursor *>(
        spa_buffer_find_meta_data(&buffer, SPA_META_Cursor, sizeof(spa_meta_cursor)));
    if (!meta)
        return;
    std::optional<StreamCursor> cursor;
    // Id 0: the pointer is off the stream or hidden.
    if (spa_meta_cursor_is_valid(meta) && !m_formatSize.isEmpty())
        cursor = StreamCursor{QPoint(meta->position.x, meta->position.y), m_formatSize};
    std::lock_guard lock(m_mutex);
    m_cursor = cursor;
}

// Only ERROR and UNCONNECTED count as a break. m_failed makes m_broken fire at most once.
void PipeWireStream::stateChanged(int state)
{
    if (state != PW_STREAM_STATE_ERROR && state != PW_STREAM_STATE_UNCONNECTED)
        return;
    {
        std::lock_guard lock(m_mutex);
        if (m_failed)
            return;
        m_failed = true;
        m_cursor.reset();
    }
    // Called outside the lock, so m_broken may call hasFrame or cursor without deadlocking on the
    // non-recursive mutex.
    if (m_broken)
        m_broken();
}

bool PipeWireStream::hasFrame() const
{
    // After a break this reports no frame, even though the last pixels are still kept.
    std::lock_guard lock(m_mutex);
    return m_haveFrame && !m_failed;
}

QImage PipeWireStream::crop(const QRect &shown, const QRect &wanted)
{
    // m_failed is not checked here: after a break the last frame kept is still cropped.
    std::lock_guard lock(m_mutex);
    if (!m_haveFrame)
        return {};
    return cropStreamFrame(StreamFrameView{m_pixels.data(), m_size, m_stride, m_order}, shown, wanted);
}

bool PipeWireStream::failed() const
{
    std::lock_guard lock(m_mutex);
    return m_failed;
}

std::optional<StreamCursor> PipeWireStream::cursor() const
{
    std::lock_guard lock(m_mutex);
    // Once failed, no cursor is reported; stateChanged has cleared it too.
    return m_failed ? std::nullopt : m_cursor;
}

// Pairs the stream's cursor place and frame size with Qt's screens, each with its geometry and
// device pixel ratio, and leaves pointerFromStream to place the pointer within shown.
std::optional<PointerPlace> streamPointer(const PipeWireStream &stream, const QRect &shown)
{
    const std::optional<StreamCursor> cursor = stream.cursor();
    if (!cursor)
        return std::nullopt;
    QList<DesktopScreen> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens << DesktopScreen{screen->geometry(), screen->devicePixelRatio()};
    return pointerFromStream(cursor->position, cursor->frameSize, shown, screens);
}

} // namespace loupe
