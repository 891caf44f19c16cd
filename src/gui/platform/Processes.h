#pragma once

#include <QList>
#include <QString>

namespace platform {

// Processes of the current user whose executable's base name is baseName, this one excluded.
QList<qint64> findProcesses(const QString &baseName);

} // namespace platform
