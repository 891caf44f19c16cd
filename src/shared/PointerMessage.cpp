// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/PointerMessage.h"

#include <QList>

namespace shared {

namespace {

constexpr QByteArrayView Magic = "veilometer-pointer";
constexpr QByteArrayView Version = "1";
constexpr int Lowest = -32768;
constexpr int Highest = 32767;

int held(int v) { return qBound(Lowest, v, Highest); }

// A coordinate exactly as the encoder writes it: "0", or an optional minus and digits not
// starting with 0. Anything else ("+1", "007", "-0", " 1") would be a second spelling of a
// number, and a sender that writes it is not ours.
std::optional<int> coordinate(QByteArrayView text)
{
    QByteArrayView digits = text.startsWith('-') ? text.sliced(1) : text;
    if (digits.isEmpty() || digits.size() > 5)
        return std::nullopt;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    if (digits.startsWith('0') && (digits.size() > 1 || digits.size() != text.size()))
        return std::nullopt;
    const int value = text.toInt();
    if (value < Lowest || value > Highest)
        return std::nullopt;
    return value;
}

} // namespace

QByteArray encodePointerMessage(const PointerMessage &message)
{
    QByteArray out = Magic.toByteArray() + ' ' + Version.toByteArray();
    if (message.kind == PointerMessage::Kind::Away)
        return out + " away";
    return out + " at " + QByteArray::number(held(message.device.x())) + ' '
           + QByteArray::number(held(message.device.y()));
}

std::optional<PointerMessage> parsePointerMessage(QByteArrayView datagram)
{
    if (datagram.isEmpty() || datagram.size() > PointerMessageMaxSize)
        return std::nullopt;
    // Split on single spaces: an empty word means a doubled, leading or trailing space.
    const QList<QByteArray> words = datagram.toByteArray().split(' ');
    for (const QByteArray &word : words) {
        if (word.isEmpty())
            return std::nullopt;
    }
    if (words.size() < 3 || words[0] != Magic || words[1] != Version)
        return std::nullopt;
    if (words[2] == "away" && words.size() == 3)
        return PointerMessage::away();
    if (words[2] != "at" || words.size() != 5)
        return std::nullopt;
    const std::optional<int> x = coordinate(words[3]);
    const std::optional<int> y = coordinate(words[4]);
    if (!x || !y)
        return std::nullopt;
    return PointerMessage::at(QPoint(*x, *y));
}

QString pointerSocketName() { return QStringLiteral("veilometer-loupe-pointer.socket"); }

} // namespace shared
