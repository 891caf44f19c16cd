// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/util/Version.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

// The version file published on the author's web server, and what a check makes of it.
namespace VersionFile {

// The text from which on the file holds older releases, which are not read.
inline constexpr QStringView OlderVersions = u"Older versions";
inline constexpr QStringView HeaderStart = u"Release Notes";
// The download page's address begins with one of these.
inline constexpr QStringView AddressStarts[] = {u"http://", u"https://"};
inline constexpr QStringView VersionStart = u"v.";

struct VersionInfo {
    QString line1; // header
    QString line2; // address of the download page, http or https
    QString line3; // the latest version, "v.1.0.7"
    QString notes; // release notes, without trailing line breaks
    bool wellFormed = false;
    friend bool operator==(const VersionInfo &, const VersionInfo &) = default;
};

// The body as UTF-8 (an invalid sequence becomes U+FFFD, a leading byte-order mark is dropped),
// CR, LF and CR LF all read as one line break, and only the part before the first
// "Older versions" read. Never fails: a body of any other form is not wellFormed.
VersionInfo parse(const QByteArray &body);

// Letter case ignored; any other difference, an older version or a trailing space included,
// makes another version: no ordering is implied.
bool isSameVersion(QStringView versionLine, QStringView ownVersion = Version::text());

enum class Outcome {
    NewVersion,  // offers the download page and the whole file
    UpToDate,    // offers the whole file
    CannotCheck, // a reply of another form, or no reply at all
};

struct Report {
    Outcome outcome = Outcome::CannotCheck;
    bool beep = false;       // sounded before the dialog
    QString explanation;     // the dialog's second text; empty for none
    QString downloadAddress; // what the download button opens (NewVersion only)
    friend bool operator==(const Report &, const Report &) = default;
};

// What a received reply, whatever its HTTP status, tells the user.
Report reportReply(const VersionInfo &info, QStringView ownVersion = Version::text());
// What a request that failed at the connection level tells the user.
Report reportConnectionError(int code);

} // namespace VersionFile
