// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/update/VersionFile.h"

#include <QStringDecoder>

namespace VersionFile {

namespace {

constexpr QChar LineBreak = u'\n';

// Copies the text with each CR and each CR LF pair turned into one LF, while a lone LF is copied
// as it is: "a\r\nb\rc" becomes "a\nb\nc". The result is never longer than the input, so reserving
// the input's size means the string does not need to grow.
QString uniformLineBreaks(const QString &text)
{
    QString result;
    result.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            result.append(LineBreak);
            // Skipping the LF that follows a CR keeps CR LF from counting as two breaks. Without
            // it an empty line would appear, shifting the address and version into the wrong
            // fields, and the file would no longer be wellFormed.
            if (i + 1 < size && text.at(i + 1) == u'\n')
                ++i;
        } else {
            result.append(c);
        }
    }
    return result;
}

bool beginsWith(QStringView text, QStringView start) { return text.startsWith(start, Qt::CaseInsensitive); }

bool isDownloadAddress(QStringView line)
{
    for (QStringView start : AddressStarts)
        if (beginsWith(line, start))
            return true;
    return false;
}

} // namespace

VersionInfo parse(const QByteArray &body)
{
    // Stateless: a sequence cut short by the end of the body becomes U+FFFD too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = uniformLineBreaks(decoder.decode(body));

    // Like every marker of the file, found whatever its letter case.
    const qsizetype older = text.indexOf(OlderVersions, 0, Qt::CaseInsensitive);
    if (older >= 0)
        text.truncate(older);

    VersionInfo info;
    QStringView rest(text);
    // The first three pieces fill line1, line2 and line3 in that order, and a line the body lacks
    // leaves its field empty.
    QString *lines[] = {&info.line1, &info.line2, &info.line3};
    qsizetype notesStart = 0;
    for (QString *line : lines) {
        const qsizetype end = rest.indexOf(LineBreak);
        const QStringView piece = end < 0 ? rest : rest.first(end);
        *line = piece.toString();
        notesStart += piece.size() + 1;
        rest = end < 0 ? QStringView() : rest.sliced(end + 1);
    }
    // The notes start after the third line break; with fewer lines there are none.
    if (notesStart < text.size()) {
        QStringView notes = QStringView(text).sliced(notesStart);
        // Only trailing line breaks are removed; spaces at the end of the notes stay.
        while (notes.endsWith(LineBreak))
            notes.chop(1);
        info.notes = notes.toString();
    }
    // Only the beginnings of the three lines are checked, ignoring letter case, so text after "v."
    // or after the scheme is not checked.
    info.wellFormed =
        beginsWith(info.line1, HeaderStart) && isDownloadAddress(info.line2) && beginsWith(info.line3, VersionStart);
    return info;
}

bool isSameVersion(QStringView versionLine, QStringView ownVersion)
{
    return versionLine.compare(ownVersion, Qt::CaseInsensitive) == 0;
}

Report reportReply(const VersionInfo &info, QStringView ownVersion)
{
    Report report;
    if (!info.wellFormed) {
        // A file that is not wellFormed gives no explanation, so the dialog has no second text.
        report.outcome = Outcome::CannotCheck;
        report.beep = true;
        return report;
    }
    if (isSameVersion(info.line3, ownVersion)) {
        report.outcome = Outcome::UpToDate;
        report.explanation = info.line3;
        return report;
    }
    report.outcome = Outcome::NewVersion;
    // The version line and the notes are joined by a break; with no notes, the explanation ends
    // with that break.
    report.explanation = info.line3 + LineBreak + info.notes;
    report.downloadAddress = info.line2;
    return report;
}

Report reportConnectionError(int code)
{
    Report report;
    report.outcome = Outcome::CannotCheck;
    report.beep = true;
    // Code 3, for example, gives "Server Error 3".
    report.explanation = QStringLiteral("Server Error ") + QString::number(code);
    return report;
}

} // namespace VersionFile
