// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "logic/StreamFrame.h"
#include "logic/StreamPointer.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <mutex>
#include <vector>

struct pw_thread_loop;
struct pw_context;
struct pw_core;
struct pw_stream;
struct pw_proxy;
struct spa_pod;
struct spa_buffer;

namespace loupe {

// The pointer as the stream's cursor data last gave it: in the stream's pixels, from the top-left
// corner of a frame of frameSize.
struct StreamCursor {
    QPoint position;
    QSize frameSize;
};

// A screen-cast video stream read on PipeWire's own thread, in shared memory only, keeping the
// latest frame for the loupe to cut its cells from, and the pointer where the compositor sends it
// beside the frames.
class PipeWireStream {
public:
    // node: the stream's node. remote: a connection to PipeWire handed over by whoever set up the
    // cast (the desktop portal's OpenPipeWireRemote), or -1 for the session's own daemon.
    // broken: called once, on PipeWire's thread, when the stream fails or PipeWire goes away.
    // cursorData: room for the pointer beside the frames is offered, for a cast asked to send it.
    static std::unique_ptr<PipeWireStream> open(std::uint32_t node, int remote = -1, std::function<void()> broken = {},
                                                bool cursorData = false);
    ~PipeWireStream();
    PipeWireStream(const PipeWireStream &) = delete;
    PipeWireStream &operator=(const PipeWireStream &) = delete;

    bool hasFrame() const;
    // wanted out of the latest frame, which shows shown (both in desktop device pixels).
    QImage crop(const QRect &shown, const QRect &wanted);
    bool failed() const;
    // None while the compositor sends no cursor data or says the pointer is off the stream.
    std::optional<StreamCursor> cursor() const;

private:
    struct Hooks;
    PipeWireStream();
    void formatChanged(const spa_pod *param);
    void frameArrived();
    void readCursor(const spa_buffer &buffer);
    void stateChanged(int state);
    void linkToTarget();

    pw_thread_loop *m_loop = nullptr;
    pw_context *m_context = nullptr;
    pw_core *m_core = nullptr;
    pw_stream *m_stream = nullptr;
    pw_proxy *m_link = nullptr;
    std::uint32_t m_target = 0;
    bool m_linkItself = false;
    std::unique_ptr<Hooks> m_hooks;

    mutable std::mutex m_mutex;
    std::vector<uchar> m_pixels;
    QSize m_size;
    int m_stride = 0;
    StreamPixels m_order = StreamPixels::BGRx;
    bool m_haveFrame = false;
    bool m_failed = false;
    std::optional<StreamCursor> m_cursor;
    std::function<void()> m_broken;
    // Set on PipeWire's thread when the format is agreed, read there when frames come.
    QSize m_formatSize;
    bool m_cursorData = false;
    StreamPixels m_formatOrder = StreamPixels::BGRx;
};

// The pointer on the desktop as the stream's cursor data has it, for a stream showing shown
// (desktop device pixels); none while the stream does not know it.
std::optional<PointerPlace> streamPointer(const PipeWireStream &stream, const QRect &shown);

} // namespace loupe
