// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logic/Settings.h"

#include "logic/Zoom.h"

#include "shared/RegularFile.h"
#include "shared/AtomicWrite.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace loupe {

namespace {

// The separator includes its spaces, so a line with only ":@:" is skipped.
const QString Separator = QStringLiteral(" :@: ");
const QString ZoomKey = QStringLiteral("Zoom");
const QString SizeKey = QStringLiteral("Size");
const QString PlaceKey = QStringLiteral("Place");

// Exactly count integers separated by ",", spaces allowed around them.
std::optional<QList<int>> numbers(const QString &value, int count)
{
    // "240, 180" gives two fields, but a trailing comma adds a third, empty field, so the value is
    // rejected.
    const QStringList fields = value.split(QLatin1Char(','));
    if (fields.size() != count)
        return std::nullopt;
    QList<int> result;
    for (const QString &field : fields) {
        bool ok = false;
        const int n = field.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        result << n;
    }
    return result;
}

} // namespace

Settings parseSettings(const QString &text)
{
    Settings s;
    // "\r\n" is tried first, so a CRLF ending counts as one line break, not two.
    for (const QString &raw : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        // Only the first separator splits the line, and lines without one, including blank lines,
        // are ignored.
        const int at = raw.indexOf(Separator);
        if (at < 0)
            continue;
        const QString key = raw.left(at).trimmed();
        const QString value = raw.mid(at + Separator.size());
        // Each recognised key overwrites its field, so the last readable line for a key wins.
        if (key.compare(ZoomKey, Qt::CaseInsensitive) == 0) {
            if (const auto n = numbers(value, 1))
                s.zoom = clampZoom(n->at(0));
        } else if (key.compare(SizeKey, Qt::CaseInsensitive) == 0) {
            // Each side is clamped on its own. For example, "10, 9999" becomes 160 x 4096.
            if (const auto n = numbers(value, 2))
                s.size = QSize(std::clamp(n->at(0), MinSize.width(), MaxSize.width()),
                               std::clamp(n->at(1), MinSize.height(), MaxSize.height()));
        } else if (key.compare(PlaceKey, Qt::CaseInsensitive) == 0) {
            // A place is kept as read, with any int allowed, including negative values for screens
            // left of or above the origin.
            if (const auto n = numbers(value, 2))
                s.place = QPoint(n->at(0), n->at(1));
        }
    }
    return s;
}

QString formatSettings(const Settings &s)
{
    // Zoom and Size are always written, and Place only when set, so parseSettings reads back an
    // equal Settings for values already in range.
    QString text = ZoomKey + Separator + QString::number(s.zoom) + QLatin1Char('\n');
    text += SizeKey + Separator + QStringLiteral("%1, %2\n").arg(s.size.width()).arg(s.size.height());
    if (s.place)
        text += PlaceKey + Separator + QStringLiteral("%1, %2\n").arg(s.place->x()).arg(s.place->y());
    return text;
}

QString configFolder()
{
    // A relative XDG_CONFIG_HOME is ignored, as if unset.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return QDir::cleanPath(xdg);
    return QDir::homePath() + QStringLiteral("/.config");
}

QString settingsPath() { return configFolder() + QLatin1Char('/') + SettingsFileName.toString(); }

Settings readSettings(const QString &path)
{
    // A pipe or a device of that name would hold the loupe before its window ever showed.
    QFile file;
    if (!RegularFile::openForReading(file, path))
        return {};
    // A settings file is a few lines; anything far bigger is not ours.
    return parseSettings(QString::fromUtf8(file.read(64 * 1024)));
}

bool writeSettings(const QString &path, const Settings &settings)
{
    return shared::writeFileAtomically(path, formatSettings(settings).toUtf8(), nullptr,
                                       shared::MissingFolder::MakePrivate);
}

} // namespace loupe
