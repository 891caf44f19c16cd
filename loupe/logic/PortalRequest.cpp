// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logic/PortalRequest.h"

#include "logic/Settings.h"
#include "shared/AtomicWrite.h"
#include "shared/RegularFile.h"

#include <QFile>
#include <QFileInfo>

namespace loupe {

namespace {

// Portals hand out UUIDs or the like; anything longer, or with a line break, is not a token.
constexpr qsizetype MaxTokenLength = 512;

bool plausibleToken(const QString &token)
{
    if (token.isEmpty() || token.size() > MaxTokenLength)
        return false;
    for (const QChar c : token)
        if (c.unicode() < 0x20 || c == QChar(0x7f))
            return false;
    return true;
}

} // namespace

QVariantMap selectSourcesOptions(const QString &handleToken, uint availableCursorModes, const QString &restoreToken)
{
    QVariantMap options{
        {QStringLiteral("handle_token"), handleToken},
        {QStringLiteral("types"), QVariant::fromValue(PortalMonitorSource)},
        {QStringLiteral("multiple"), false},
        {QStringLiteral("persist_mode"), QVariant::fromValue(PortalPersistUntilRevoked)},
    };
    // Asking for a mode the portal does not offer fails the whole call. Metadata keeps the pointer
    // out of the pixels as hidden does, and tells where it is.
    if (availableCursorModes & PortalCursorMetadata)
        options.insert(QStringLiteral("cursor_mode"), QVariant::fromValue(PortalCursorMetadata));
    else if (availableCursorModes & PortalCursorHidden)
        options.insert(QStringLiteral("cursor_mode"), QVariant::fromValue(PortalCursorHidden));
    const QString token = restoreToken.trimmed();
    if (plausibleToken(token))
        options.insert(QStringLiteral("restore_token"), token);
    return options;
}

QString portalRequestPath(const QString &sender, const QString &handleToken)
{
    QString name = sender.startsWith(QLatin1Char(':')) ? sender.mid(1) : sender;
    name.replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/") + name + QLatin1Char('/') + handleToken;
}

QString restoreTokenPath() { return configFolder() + QLatin1Char('/') + RestoreTokenFileName.toString(); }

QString readRestoreToken(const QString &path)
{
    QFile file;
    if (!RegularFile::openForReading(file, path))
        return {};
    const QByteArray bytes = file.read(MaxTokenLength + 2);
    const QString token = QString::fromUtf8(bytes).trimmed();
    return plausibleToken(token) ? token : QString();
}

bool writeRestoreToken(const QString &path, const QString &token)
{
    const QString kept = token.trimmed();
    if (!plausibleToken(kept)) {
        QFileInfo info(path);
        return !info.exists() || (info.isFile() && QFile::remove(path));
    }
    return shared::writeFileAtomically(path, (kept + QLatin1Char('\n')).toUtf8(), nullptr,
                                       shared::MissingFolder::MakePrivate);
}

} // namespace loupe
