// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QUrl>

// A file, folder, application or volume, named by an absolute POSIX path; the item need not
// exist. A default-constructed element is "none".
class FileElement {
public:
    FileElement() = default;
    explicit FileElement(const QString &absolutePath);

    bool isNull() const { return m_path.isEmpty(); }
    QString path() const { return m_path; } // absolute POSIX path, no trailing '/' (but "/")

    QString name() const;         // last component; a volume's name for a mount point
    FileElement parent() const;   // none for "/"
    bool exists() const;          // the item itself (a dangling link exists as a link)
    bool isFolder() const;        // follows links, like the platform's folder test
    bool isAlias() const;         // a symbolic link
    FileElement resolved() const; // the link's final target; itself when not a link
    QString absolutePath() const; // ":"-path; folders and volumes end with ":"
    QUrl url() const;             // file:// form
    qint16 volumeRefNum() const;  // refNum of the mount that holds it; 0 when none
    FileElement child(const QString &name, bool resolveAlias) const;
    // A desktop entry or an executable file, never through a shell: the platform's number for the
    // process started, 0 when nothing could be started.
    quint64 launchAsApplication() const;

    bool operator==(const FileElement &other) const { return m_path == other.m_path; }
    bool operator!=(const FileElement &other) const { return !(*this == other); }

private:
    QString m_path;
};
