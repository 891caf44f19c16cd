// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/util/Extension.h"
#include "gui/util/FileElement.h"

#include <QString>

// The program's utility functions: the message dialog box, the file, folder and volume helpers,
// the small helpers and the internal error reports.
namespace Fncts {

// Message dialog box: 1 action, 2 cancel, 3 alternate, 0 none. Empty cancel or alternate
// captions leave those buttons out; icon 0 is a note, 1 a failure.
qint16 MyDialogBox(const QString &message, const QString &explanation, const QString &action, const QString &cancel,
                   const QString &alternate, qint16 icon);

// Internal faults in the plain message box: "Error ! Please contact the authors." and the line
// that names the routine and the fault...
void errorReport(const QString &line);
// ...or the same opening on two lines, "Error !" then "Please contact the authors.".
void errorReportTwoLines(const QString &line);

// Files, folders and volumes
bool PasNil_Existe_Alias(const FileElement &element, bool alias);
qint16 NoVolume(const FileElement &element);      // index in the volume list, -1 when none
FileElement Volume_f(const FileElement &element); // none when not on a mounted volume
bool PasNil_Monte(const FileElement &element);
QString Extension_f(const FileElement &element);
FileElement GetFitemAbsPath(const QString &path, bool trueItem);
FileElement MyDialogLoad(const FileElement &initial, const QString &title, const QString &filter);

// Small helpers
// The first beep at once, the others 10 ticks apart from the event loop.
void BeepNbT(qint16 count);
void PressPapTxt(const QString &text);
void AppliAuPplan();

} // namespace Fncts
