// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/magnifier/LaunchRecord.h"

#include "gui/platform/StateFolder.h"
#include "shared/AtomicWrite.h"
#include "shared/RegularFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace LaunchRecord {

namespace {

// One fixed file in the state folder holds the record, so saving for another magnifier replaces
// the one kept before.
QString recordPath() { return platform::stateFolder() + QStringLiteral("/magnifier.json"); }

} // namespace

platform::ProgramFile load(const QString &magnifierPath)
{
    // An empty magnifierPath, or a record that cannot be opened as a regular file, gives a default
    // ProgramFile.
    QFile file;
    if (magnifierPath.isEmpty() || !RegularFile::openForReading(file, recordPath()))
        return {};
    // At most 64 KiB is read; garbled or cut-off JSON gives an empty object, which the path check
    // below turns away.
    const QJsonObject record = QJsonDocument::fromJson(file.read(64 * 1024)).object();
    if (record.value(QLatin1String("magnifier")).toString() != magnifierPath)
        return {};
    platform::ProgramFile seen;
    bool deviceOk = false, inodeOk = false;
    // Device and inode are stored as decimal text; a missing or non-numeric value (say "12a")
    // leaves its flag false and discards the record.
    seen.device = record.value(QLatin1String("device")).toString().toULongLong(&deviceOk);
    seen.inode = record.value(QLatin1String("inode")).toString().toULongLong(&inodeOk);
    const QJsonValue arguments = record.value(QLatin1String("arguments"));
    if (!deviceOk || !inodeOk || !arguments.isArray())
        return {};
    // Only the arguments listed below count, since save never keeps a record with anyArguments
    // set.
    seen.anyArguments = false;
    for (const QJsonValue &argument : arguments.toArray()) {
        // One non-string argument discards the whole record rather than keeping part of the list.
        if (!argument.isString())
            return {};
        seen.arguments.append(argument.toString());
    }
    seen.path = record.value(QLatin1String("file")).toString();
    return seen;
}

bool save(const QString &magnifierPath, const platform::ProgramFile &seen)
{
    // Empty paths, unfound files and open-ended argument lists are refused.
    if (magnifierPath.isEmpty() || !seen.found() || seen.anyArguments)
        return false;
    // A record equal to what load gives back now is not rewritten.
    if (load(magnifierPath) == seen)
        return true;
    // 64-bit numbers as text: a JSON number is a double.
    const QJsonObject record{
        {QLatin1String("magnifier"), magnifierPath},
        {QLatin1String("file"), seen.path},
        {QLatin1String("device"), QString::number(seen.device)},
        {QLatin1String("inode"), QString::number(seen.inode)},
        {QLatin1String("arguments"), QJsonArray::fromStringList(seen.arguments)},
    };
    // The new record replaces the file whole, making a missing folder private first.
    return shared::writeFileAtomically(recordPath(), QJsonDocument(record).toJson(), nullptr,
                                       shared::MissingFolder::MakePrivate);
}

} // namespace LaunchRecord
