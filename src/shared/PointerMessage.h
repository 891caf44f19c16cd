// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QPoint>
#include <QString>

#include <optional>

// What the program tells the loupe about the pointer over the veil, one datagram each: the
// pointer's position on the desktop in device pixels (the X root's coordinates), or that it went
// away (left the veil, the veil hidden, the program ending). Plain text with a version word, so
// that a loupe and a program of different releases refuse each other's messages instead of
// misreading them:
//   "veilometer-pointer 1 at <x> <y>"    x, y: decimal, -32768..32767, no leading zeros
//   "veilometer-pointer 1 away"
namespace shared {

struct PointerMessage {
    enum class Kind { At, Away };
    Kind kind = Kind::Away;
    QPoint device; // with At

    static PointerMessage at(QPoint device) { return {Kind::At, device}; }
    static PointerMessage away() { return {Kind::Away, {}}; }
    bool operator==(const PointerMessage &) const = default;
};

// The largest datagram either side deals in; anything longer is not a message.
constexpr int PointerMessageMaxSize = 64;

// The datagram for message; a position outside the 16-bit range is held to its edge.
QByteArray encodePointerMessage(const PointerMessage &message);

// The message a datagram carries; none when it is anything but exactly one of the forms above.
std::optional<PointerMessage> parsePointerMessage(QByteArrayView datagram);

// The loupe's socket, in the user's private runtime folder.
QString pointerSocketName();

} // namespace shared
