// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace veiltest {

// A temporary folder tree for one test, with prefs, Pictures, Documents and app in it, and the
// double reset and pointed at those folders.
class Sandbox {
public:
    // Replaces the previous tree with a fresh one; extraFolders are made in it as well. Fails the
    // running test when a folder cannot be made.
    void make(const QStringList &extraFolders = {});

    QString path() const { return m_dir->path(); }
    QString at(const QString &relative) const { return path() + u'/' + relative; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// The settings file in the double's preferences folder.
QString prefsFile();

// Writes the settings file, each line ended.
void writeSettings(const QStringList &lines);

// Resets the double and starts the program on settings that put the veil in a 400 x 300 window
// at (20, 50) with the slider at 60, followed by extraLines.
void startWithWindowedVeil(const QStringList &extraLines = {});

} // namespace veiltest
