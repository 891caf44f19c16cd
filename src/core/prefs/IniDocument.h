// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// A small INI file as QSettings writes and reads it: "[section]" headers, "key=value" lines,
// comments after ";" or "#", blank lines, spaces around "=", quoted values, CR LF line ends.
// Keys are matched exactly, case included. What a program does not know is kept as written, so
// that rewriting a file loses nothing but its comments and blank lines.
namespace Ini {

class Document {
public:
    // Null when the bytes are not such a file: not UTF-8, control characters, or a line that is
    // neither a header, a key=value pair, a comment nor blank. A key given twice keeps its last
    // value, a section given twice is one section.
    static std::optional<Document> parse(QByteArrayView text);

    // The value, unquoted; a null string when the key is absent. Keys before any header are in
    // the section named "".
    QString value(const QString &section, const QString &key) const;
    // Replaces the key's value where it stands, else adds it at the end of its section, adding
    // the section at the end when missing. The value is quoted when it needs it.
    void setValue(const QString &section, const QString &key, const QString &value);

    // UTF-8, LF line ends, a blank line between sections.
    QByteArray toText() const;

private:
    struct Entry {
        QString key;
        QString written; // the value as it stands in the file, quotes and all
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    Section &section(const QString &name);
    const Section *findSection(const QString &name) const;
    void setWritten(const QString &section, const QString &key, const QString &written);

    QList<Section> m_sections;
};

// The text of a value as written after "=": the quoted part unescaped, else everything before a
// ";" comment, trimmed; never null.
QString unquoted(QStringView written);
// The text to write after "=" for value: as it is when QSettings would read it back unchanged,
// else in quotes with backslash escapes.
QString quotedIfNeeded(const QString &value);

} // namespace Ini
