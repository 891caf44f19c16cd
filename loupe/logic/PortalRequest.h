// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>
#include <QVariantMap>

// What the loupe sends the desktop portal's screen cast and what it keeps from it: the options for
// SelectSources and the restore token that spares the user a second consent dialog.
namespace loupe {

inline constexpr QStringView RestoreTokenFileName = u"Veilometer Loupe screen cast.txt";

// The portal's source types and cursor modes are bit masks.
inline constexpr uint PortalMonitorSource = 1;
inline constexpr uint PortalCursorHidden = 1;
inline constexpr uint PortalCursorMetadata = 4;
// Kept until the user revokes it, not just while the portal runs.
inline constexpr uint PortalPersistUntilRevoked = 2;

// One monitor, the pointer beside the frames when the portal can (availableCursorModes, its
// AvailableCursorModes property; 0 when unknown), else left out when it can, and the earlier
// consent when there was one.
QVariantMap selectSourcesOptions(const QString &handleToken, uint availableCursorModes, const QString &restoreToken);

// The object on which the portal answers a call that carried handleToken, for the bus name
// sender: known before the call, so that no answer can come before the loupe listens.
QString portalRequestPath(const QString &sender, const QString &handleToken);

// Beside the loupe's settings.
QString restoreTokenPath();
// A missing, odd or oversized file gives no token.
QString readRestoreToken(const QString &path);
// Written whole or not at all, private to the user; an empty token removes the file.
bool writeRestoreToken(const QString &path, const QString &token);

} // namespace loupe
