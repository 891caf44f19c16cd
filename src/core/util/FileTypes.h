// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

// The named file type sets that filter the open-file dialog.
namespace FileTypes {

struct FileType {
    QString name;       // what a filter names the set by
    QString extensions; // ";"-separated, each with its dot
    QString macType;
    QString macCreator;
    QStringList extensionList() const;
};

// Creates the sets; called once at start-up. The accessors create them too when needed.
void init();
const FileType &pApp();
const FileType &pImagesPDF();

// The dialog's name filters for a filter naming one or more sets (";"-separated). "app" also
// offers every file. An unknown name offers every file.
QStringList nameFilters(const QString &filter);

// Whether the dialog also offers "All files": what the user picks there is a deliberate choice.
bool offersAllFiles(const QString &filter);

// Whether the first of those filters must also show files that can be run, whatever their name:
// programs here rarely have an extension.
bool showsExecutables(const QString &filter);

// Whether the item at path belongs to one of the sets the filter names; with an unknown name,
// everything does. On this platform "app" holds "*.app", desktop entries and executable files.
bool accepts(const QString &filter, const QString &path);

} // namespace FileTypes
