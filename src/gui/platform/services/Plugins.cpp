// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/platform/services/Plugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPluginLoader>
#include <QStringList>
#include <QtDebug>

namespace platform {

namespace {

QStringList candidates(const QString &fileName)
{
    const QDir appDir(QCoreApplication::applicationDirPath());
    return {appDir.filePath(fileName),
            QDir::cleanPath(appDir.filePath(QStringLiteral(VEILOMETER_PLUGIN_RELDIR "/") + fileName))};
}

QObject *load(const QString &fileName)
{
    QStringList errors;
    for (const QString &path : candidates(fileName)) {
        if (!QFile::exists(path))
            continue;
        QPluginLoader loader(path); // the library stays loaded after the loader goes
        if (QObject *instance = loader.instance())
            return instance;
        errors << loader.errorString();
    }
    if (errors.isEmpty())
        errors << candidates(fileName).join(QStringLiteral(", ")) + QStringLiteral(" missing");
    qWarning("plugin %s not loaded: %s", qPrintable(fileName), qPrintable(errors.join(QStringLiteral("; "))));
    return nullptr;
}

} // namespace

QObject *programPlugin(const QString &fileName)
{
    // A failure is remembered too: one warning a run, not one a use. Pictures are decoded on
    // worker threads.
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    static QHash<QString, QObject *> loaded;
    const auto found = loaded.constFind(fileName);
    if (found != loaded.constEnd())
        return *found;
    QObject *instance = load(fileName);
    loaded.insert(fileName, instance);
    return instance;
}

} // namespace platform
