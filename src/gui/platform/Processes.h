#pragma once

#include <QList>
#include <QString>

namespace platform {

// Live processes of the current user (real user id) whose executable's base name is baseName,
// compared without regard to case; this process and zombies are left out. The name comes from
// /proc/PID/exe, else argv[0]; never from comm, which the kernel cuts at 15 characters.
QList<qint64> findProcesses(const QString &baseName);

// Sends SIGTERM to exactly the processes findProcesses gives, each checked again once it is
// held, so that a number reused in between by another process is never signalled.
void terminateProcesses(const QString &baseName);

} // namespace platform
