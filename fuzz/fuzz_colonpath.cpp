// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// ":"-paths both ways: a POSIX path below a mount point, made a ":"-path, stored in the settings
// form and taken apart again, gives back its names; a ":"-path without empty names, read into
// POSIX names and written again, gives back the same text.
#include "Check.h"

#include "core/prefs/PrefsFormat.h"
#include "core/util/ColonPath.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace {

const QString MountPoint = QStringLiteral("/media/disk");

// Input layout: the volume's name, a NUL, then a POSIX path below the mount point (names
// between "/", empty ones included), and whether the item is a folder in the first byte.
void posixRoundTrip(const QString &text, bool isFolder)
{
    const qsizetype nul = text.indexOf(QChar(0));
    const QString volumeName = nul < 0 ? QStringLiteral("Disk") : text.left(nul);
    const QString below = nul < 0 ? text : text.mid(nul + 1);
    if (volumeName.isEmpty())
        return; // a volume always has a name

    const QString posix = MountPoint + u'/' + below;
    const QString colon = ColonPath::fromPosix(posix, MountPoint, volumeName, isFolder);
    FUZZ_CHECK(!colon.isEmpty());
    const QStringList names = below.split(u'/', Qt::SkipEmptyParts);
    FUZZ_CHECK(colon.endsWith(u':') == (isFolder || names.isEmpty()));

    // What the settings file stores and what reading it gives back.
    const QString stored = Prefs::pathValue(colon);
    const std::optional<ColonPath::Parts> parts = ColonPath::split(stored);
    FUZZ_CHECK(parts.has_value());
    FUZZ_CHECK(parts->volume == ColonPath::escapeName(volumeName) + u':');
    FUZZ_CHECK(parts->names == names);

    // The stored value survives a line of the settings file.
    if (!stored.contains(u'\n') && !stored.contains(u'\r')) {
        const std::optional<Prefs::Line> line =
            Prefs::parseLine(Prefs::formatLine(Prefs::Key::CheminLoupe, stored).chopped(1));
        FUZZ_CHECK(line && line->value == stored);
    }
}

void colonRoundTrip(const QString &colon)
{
    const std::optional<ColonPath::Parts> parts = ColonPath::split(colon);
    if (!parts)
        return;
    FUZZ_CHECK(parts->volume.endsWith(u':') && parts->volume.size() >= 2);
    if (parts->names.contains(QString()))
        return; // an empty name leads nowhere; nothing to write back
    QString posix = MountPoint;
    for (const QString &name : parts->names) {
        FUZZ_CHECK(!name.contains(u'/'));
        posix += u'/' + name;
    }
    const QString volumeName = ColonPath::unescapeName(parts->volume.chopped(1));
    const bool isFolder = colon.endsWith(u':');
    FUZZ_CHECK(ColonPath::fromPosix(posix, MountPoint, volumeName, isFolder)
               == (parts->names.isEmpty() ? parts->volume : colon));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool isFolder = data[0] & 1;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1, qsizetype(size) - 1);
    posixRoundTrip(text, isFolder);
    colonRoundTrip(text);
    return 0;
}
