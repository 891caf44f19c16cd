// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/util/Fncts.h"

#include "core/util/ColonPath.h"
#include "gui/util/Volumes.h"

namespace Fncts {

namespace {

using platform::Volume;

QString volumeColonPath(const Volume &volume)
{
    // The mount point is converted relative to itself, as a folder, so that it can be compared
    // with the volume part of a split colon path.
    return ColonPath::fromPosix(volume.mountPoint, volume.mountPoint, volume.name, true);
}

qint16 noVolume(const QList<Volume> &volumes, const FileElement &element)
{
    if (element.isNull())
        return -1;
    // The holder is the entry with the longest mount point above the path; its refNum then picks
    // the index returned.
    const int holder = Volumes::indexHolding(volumes, element.path());
    if (holder < 0)
        return -1;
    const qint16 refNum = volumes.at(holder).refNum;
    qint16 found = -1;
    for (int i = 0; i < volumes.size(); ++i) {
        if (volumes.at(i).refNum != refNum)
            continue;
        // The first entry with that refNum wins, even over the holder: with [A ref 1, B ref 2, C
        // ref 2] and a path under C, the result is 1 (B), and C at 2 is reported as a duplicate.
        if (found == -1) {
            found = qint16(i);
        } else {
            errorReport(
                QStringLiteral("Volume_No, More than one Volume found.\niNoVol = %1\niNbre = %2").arg(found).arg(i));
        }
    }
    return found;
}

} // namespace

bool PasNil_Existe_Alias(const FileElement &element, bool alias)
{
    if (element.isNull())
        return false;
    const QUrl url = element.url();
    // A dangling link resolves to itself, so its URL is unchanged and it counts as not existing
    // here.
    if (alias && element.isAlias()) {
        const FileElement target = element.resolved();
        return !target.isNull() && target.url() != url;
    }
    // Without the alias test, a dangling link still counts through exists().
    return element.exists();
}

qint16 NoVolume(const FileElement &element) { return noVolume(Volumes::mounted(), element); }

FileElement Volume_f(const FileElement &element)
{
    const QList<Volume> volumes = Volumes::mounted();
    const qint16 i = noVolume(volumes, element);
    return i < 0 ? FileElement() : FileElement(volumes.at(i).mountPoint);
}

bool PasNil_Monte(const FileElement &element) { return !element.isNull() && NoVolume(element) != -1; }

// The extension comes from name(), so at a mount point it is taken from the volume's name.
QString Extension_f(const FileElement &element) { return Extension_f(element.name()); }

FileElement GetFitemAbsPath(const QString &path, bool trueItem)
{
    const std::optional<ColonPath::Parts> parts = ColonPath::split(path);
    // A string that does not split into a volume and names gives none.
    if (!parts)
        return {};
    const QList<Volume> volumes = Volumes::mounted();
    FileElement keptAside;
    for (const Volume &volume : volumes) {
        // Several mounted volumes may carry the same colon name; each is tried in list order.
        if (volumeColonPath(volume).compare(parts->volume, Qt::CaseInsensitive) != 0)
            continue;
        FileElement candidate(volume.mountPoint);
        if (parts->names.isEmpty())
            return trueItem ? candidate : candidate.resolved();
        // Intermediate names are never resolved; only the last one follows a link, and only when
        // trueItem is false.
        for (qsizetype i = 0; i + 1 < parts->names.size() && !candidate.isNull(); ++i)
            candidate = candidate.child(parts->names.at(i), false);
        if (!candidate.isNull())
            candidate = candidate.child(parts->names.last(), !trueItem);
        // A name holding "/", "." or ".." gives a null child, and the next volume is tried.
        if (candidate.isNull())
            continue;
        if (candidate.exists())
            return candidate;
        // When no volume holds an existing item, the first path built is returned, so the caller
        // gets a place that may be created.
        if (keptAside.isNull())
            keptAside = candidate;
    }
    return keptAside;
}

} // namespace Fncts
