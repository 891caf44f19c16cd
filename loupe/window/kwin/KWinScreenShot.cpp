// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/kwin/KWinScreenShot.h"

#include "window/ForwardingSource.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QPainter>
#include <QVariantMap>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>

namespace loupe {

namespace {

const QString Service = QStringLiteral("org.kde.KWin");
const QString Path = QStringLiteral("/org/kde/KWin/ScreenShot2");
const QString Interface = QStringLiteral("org.kde.KWin.ScreenShot2");
// KWin answers a small area within a frame or two; longer means it is stuck or asking the user.
constexpr std::chrono::milliseconds Timeout{1000};

// Bytes from the pipe until want() says how many are needed and they are there. The message
// sent keeps a copy of the pipe's writing end, so no end of file comes to mark the end.
std::optional<QByteArray> readPipe(int fd, const std::function<std::optional<qint64>()> &want,
                                   std::chrono::steady_clock::time_point deadline)
{
    QByteArray data;
    char chunk[16384];
    while (true) {
        const std::optional<qint64> size = want();
        if (size && *size < 0)
            return std::nullopt;
        if (size && data.size() >= *size)
            return data;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        // Short waits: the reply that tells the size comes on the bus, not through this pipe.
        pollfd p{fd, POLLIN, 0};
        const int polled = poll(&p, 1, 5);
        if (polled < 0 && errno != EINTR)
            return std::nullopt;
        if (polled <= 0)
            continue;
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0 && size && data.size() >= *size ? std::optional<QByteArray>(data) : std::nullopt;
        data.append(chunk, n);
    }
}

struct RawImage {
    int width = 0, height = 0, stride = 0;
    QImage::Format format = QImage::Format_Invalid;

    static std::optional<RawImage> from(const QVariantMap &results)
    {
        RawImage raw;
        raw.width = results.value(QStringLiteral("width")).toInt();
        raw.height = results.value(QStringLiteral("height")).toInt();
        raw.stride = results.value(QStringLiteral("stride")).toInt();
        raw.format = QImage::Format(results.value(QStringLiteral("format")).toInt());
        if (results.value(QStringLiteral("type")).toString() != QLatin1StringView("raw") || raw.width <= 0
            || raw.height <= 0 || raw.format <= QImage::Format_Invalid || raw.format >= QImage::NImageFormats
            || raw.stride < raw.width)
            return std::nullopt;
        return raw;
    }
    qint64 bytes() const { return qint64(stride) * height; }
};

class KWinScreenShotSource final : public ForwardingSource {
public:
    using ForwardingSource::ForwardingSource;

    QImage grab(const QRect &device, const ScreenInfo &) override
    {
        if (device.isEmpty())
            return {};
        QImage image = capture(device);
        if (image.isNull())
            return {};
        if (image.size() != device.size()) {
            // Native pixels of a scaled output: one kept per pixel of the X display.
            image = image.scaled(device.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        }
        return image.convertToFormat(QImage::Format_RGB32);
    }

    QImage capture(const QRect &area) const
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return {};
        QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("CaptureArea"));
        const QVariantMap options{{QStringLiteral("native-resolution"), true},
                                  {QStringLiteral("include-cursor"), false}};
        call << area.x() << area.y() << uint(area.width()) << uint(area.height()) << options
             << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
        QDBusPendingReply<QVariantMap> reply = QDBusConnection::sessionBus().asyncCall(call, int(Timeout.count()));
        close(fds[1]);
        std::optional<RawImage> raw;
        const auto expected = [&]() -> std::optional<qint64> {
            if (!reply.isFinished())
                return std::nullopt;
            if (!raw) {
                reply.waitForFinished(); // already there: only makes the value readable
                raw = reply.isError() ? std::nullopt : RawImage::from(reply.value());
            }
            return raw ? raw->bytes() : -1;
        };
        const std::optional<QByteArray> data = readPipe(fds[0], expected, std::chrono::steady_clock::now() + Timeout);
        close(fds[0]);
        if (!data || !raw)
            return {};
        const QImage view(reinterpret_cast<const uchar *>(data->constData()), raw->width, raw->height, raw->stride,
                          raw->format);
        return view.copy();
    }
};

} // namespace

std::unique_ptr<ScreenSource> connectKWinScreenShot(ScreenSource &desktop)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(Service))
        return nullptr;
    auto source = std::make_unique<KWinScreenShotSource>(desktop);
    // One pixel tells whether KWin lets this program read the screen at all: it refuses callers
    // whose installed desktop entry does not ask for the interface.
    if (source->capture(QRect(0, 0, 1, 1)).isNull())
        return nullptr;
    return source;
}

} // namespace loupe
