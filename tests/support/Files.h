// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace veiltest {

// The file's bytes; empty when it cannot be read.
QByteArray fileBytes(const QString &path);

// Replaces the file's content, failing the running test when that cannot be done.
void writeBytes(const QString &path, const QByteArray &bytes);

// Every file and folder below root, relative to it, sorted by name; links are not followed.
QStringList tree(const QString &root);

} // namespace veiltest
