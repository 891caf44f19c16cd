// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/FileTypes.h"

#include "core/util/Extension.h"

#include <QFileInfo>

namespace FileTypes {

namespace {

// The same string is the text of the catch-all filter and what offersAllFiles searches for.
const QString AllFiles = QStringLiteral("All files (*)");
const QString DesktopExt = QStringLiteral(".desktop");

// The filter is a ";"-separated list of set names, matched ignoring letter case. Unknown names are
// skipped, and the filter's order is kept: "images/pdf;app" gives the images set, then the app
// set.
QList<const FileType *> setsNamed(const QString &filter)
{
    QList<const FileType *> sets;
    for (const QString &name : filter.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (name.compare(pApp().name, Qt::CaseInsensitive) == 0)
            sets.append(&pApp());
        else if (name.compare(pImagesPDF().name, Qt::CaseInsensitive) == 0)
            sets.append(&pImagesPDF());
    }
    return sets;
}

// For ".png" and ".JPG" with upper case this gives "*.png *.jpg *.PNG *.JPG": lower-case patterns
// first, then upper-case ones.
QString patterns(const QStringList &extensions, bool withUpperCase)
{
    // Name filters are case-sensitive here, and pictures often come as "IMG_1.JPG".
    QStringList lower, upper;
    for (const QString &ext : extensions) {
        lower.append(QLatin1Char('*') + ext.toLower());
        upper.append(QLatin1Char('*') + ext.toUpper());
    }
    return (withUpperCase ? lower + upper : lower).join(QLatin1Char(' '));
}

bool hasExtension(const QString &path, const QStringList &extensions)
{
    // Only the last extension counts, so "a.tar.gz" matches ".gz". A name such as ".png" has no
    // extension and matches nothing.
    const QString ext = Fncts::Extension_f(QFileInfo(path).fileName());
    return !ext.isEmpty() && extensions.contains(ext, Qt::CaseInsensitive);
}

} // namespace

QStringList FileType::extensionList() const { return extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts); }

void init()
{
    // Calling both accessors builds their function-local sets now instead of on first use.
    pApp();
    pImagesPDF();
}

const FileType &pApp()
{
    static const FileType set{QStringLiteral("app"), QStringLiteral(".app"), QStringLiteral("APPL"),
                              QStringLiteral("????")};
    return set;
}

const FileType &pImagesPDF()
{
    static const FileType set{QStringLiteral("images/pdf"),
                              QStringLiteral(
                                  ".pict;.pic;.pct;.png;.jfif;.jpe;.jpeg;.jpg;.gif;.tif;.tiff;.tga;.psd;.pdf"),
                              QStringLiteral("####"), QStringLiteral("????")};
    return set;
}

QStringList nameFilters(const QString &filter)
{
    QStringList filters;
    bool offerAll = false;
    const QList<const FileType *> sets = setsNamed(filter);
    for (const FileType *set : sets) {
        QStringList extensions = set->extensionList();
        // The app set gains ".desktop", gets only lower-case patterns, and always brings in "All
        // files". accepts also takes any executable file, and no pattern can name one.
        const bool isApp = set == &pApp();
        if (isApp) {
            extensions.append(DesktopExt);
            offerAll = true;
        }
        filters.append(set->name + QStringLiteral(" (") + patterns(extensions, !isApp) + QLatin1Char(')'));
    }
    // An empty or unrecognised filter offers only "All files (*)", while "images/pdf" alone offers
    // one filter of 28 patterns and no catch-all.
    if (offerAll || sets.isEmpty())
        filters.append(AllFiles);
    return filters;
}

bool offersAllFiles(const QString &filter) { return nameFilters(filter).contains(AllFiles); }

bool showsExecutables(const QString &filter)
{
    const QList<const FileType *> sets = setsNamed(filter);
    // Only the first named set counts: "images/pdf;app" gives false even though app is named.
    return !sets.isEmpty() && sets.first() == &pApp();
}

bool accepts(const QString &filter, const QString &path)
{
    const QList<const FileType *> sets = setsNamed(filter);
    // With no recognised set every path is accepted, in line with the lone "All files" filter.
    if (sets.isEmpty())
        return true;
    const QFileInfo info(path);
    for (const FileType *set : sets) {
        if (hasExtension(path, set->extensionList()))
            return true;
        // The app set also takes any regular file that ends in ".desktop" or is executable; a
        // folder fails isFile.
        if (set == &pApp() && info.isFile() && (hasExtension(path, {DesktopExt}) || info.isExecutable()))
            return true;
    }
    return false;
}

} // namespace FileTypes
