#pragma once

#include "gui/util/FileElement.h"

#include <QStringList>

// How an application element is started on this platform: a desktop entry by its Exec line, an
// executable file by itself.
namespace AppCommand {

bool isDesktopEntry(const FileElement &application);

// Program followed by its arguments; empty when the element cannot be started.
QStringList of(const FileElement &application);

} // namespace AppCommand
