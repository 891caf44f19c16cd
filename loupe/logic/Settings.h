// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

// The loupe's own settings file: zoom, size and place, one "Key :@: value" line each, in the
// user's configuration folder beside the main program's settings.
namespace loupe {

inline constexpr QStringView SettingsFileName = u"Veilometer Loupe.txt";
inline constexpr QSize DefaultSize{240, 240};
inline constexpr QSize MinSize{160, 120};
inline constexpr QSize MaxSize{4096, 4096};

struct Settings {
    int zoom = 8;
    QSize size = DefaultSize;    // the window's content area
    std::optional<QPoint> place; // its top-left corner on the desktop; none: the desktop chooses
    friend bool operator==(const Settings &, const Settings &) = default;
};

// Unknown keys and unreadable values are skipped, keys compared ignoring case; a later line
// wins. Zoom and size are brought into their ranges.
Settings parseSettings(const QString &text);
QString formatSettings(const Settings &settings);

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
QString configFolder();
QString settingsPath();

// A missing or unreadable file, or anything but a regular file, gives the defaults.
Settings readSettings(const QString &path);
// Written whole or not at all (a half-written file never replaces a good one); the folder is
// made, private to the user, when missing. False when nothing could be written.
bool writeSettings(const QString &path, const Settings &settings);

} // namespace loupe
