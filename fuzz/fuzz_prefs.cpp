// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any bytes read as a settings file, written back and read again give the same settings, and
// the written text is a fixed point of reading and writing.
#include "Check.h"

#include "core/prefs/PrefsFormat.h"

#include <QByteArray>
#include <QStringDecoder>

namespace {

Prefs::Settings readBytes(const QByteArray &bytes)
{
    // As the file reader decodes: leading byte-order mark dropped, bad sequences as U+FFFD.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return Prefs::readSettings(Prefs::splitLines(decoder.decode(bytes)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const Prefs::Settings first = readBytes(bytes);
    const QByteArray written = Prefs::formatFile(first).toUtf8();
    const Prefs::Settings second = readBytes(written);
    FUZZ_CHECK(second == first);

    // Eight lines, one per key, in table order.
    const QList<Prefs::Line> lines = Prefs::parseLines(Prefs::splitLines(QString::fromUtf8(written)));
    FUZZ_CHECK(lines.size() == Prefs::KeyCount);
    for (int i = 0; i < Prefs::KeyCount; ++i)
        FUZZ_CHECK(lines.at(i).key == Prefs::Key(i));
    FUZZ_CHECK(Prefs::formatFile(second).toUtf8() == written);
    return 0;
}
