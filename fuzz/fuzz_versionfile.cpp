// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any body read as a version file gives lines without line breaks and notes without trailing
// ones; the same lines and notes published again read back the same; the form test and the
// report agree with the lines.
#include "Check.h"

#include "core/update/VersionFile.h"

#include <QByteArray>
#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace VersionFile;
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const VersionInfo info = parse(body);

    for (const QString *line : {&info.line1, &info.line2, &info.line3}) {
        FUZZ_CHECK(!line->contains(u'\n') && !line->contains(u'\r'));
        FUZZ_CHECK(!line->contains(OlderVersions, Qt::CaseInsensitive));
    }
    FUZZ_CHECK(!info.notes.endsWith(u'\n') && !info.notes.contains(u'\r'));
    FUZZ_CHECK(!info.notes.contains(OlderVersions, Qt::CaseInsensitive));
    FUZZ_CHECK(info.wellFormed
               == (info.line1.startsWith(HeaderStart, Qt::CaseInsensitive)
                   && (info.line2.startsWith(AddressStarts[0], Qt::CaseInsensitive)
                       || info.line2.startsWith(AddressStarts[1], Qt::CaseInsensitive))
                   && info.line3.startsWith(VersionStart, Qt::CaseInsensitive)));

    // A byte-order mark first, so that a text that itself begins with U+FEFF keeps it.
    const QString republished = info.line1 + u'\n' + info.line2 + u'\n' + info.line3 + u'\n' + info.notes + u'\n';
    FUZZ_CHECK(parse("\xef\xbb\xbf" + republished.toUtf8()) == info);

    const Report report = reportReply(info, u"v.1.0.7");
    FUZZ_CHECK(report.beep == !info.wellFormed);
    if (report.outcome == Outcome::NewVersion)
        FUZZ_CHECK(report.explanation == info.line3 + u'\n' + info.notes && report.downloadAddress == info.line2);
    return 0;
}
