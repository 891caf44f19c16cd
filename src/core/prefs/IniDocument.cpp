// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/prefs/IniDocument.h"

#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace Ini {

namespace {

// Tested on the trimmed line, so indented comment lines count; a ";" after a value is left for
// unquoted.
bool isComment(QStringView line) { return line.startsWith(u';') || line.startsWith(u'#'); }

// A tab is spacing; any other control character means the bytes are not text.
bool hasControl(QStringView text)
{
    // DEL (0x7f) counts as a control character too.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 && c != u'\t')
            return true;
        if (c.unicode() == 0x7f)
            return true;
    }
    return false;
}

// Undoes quotedIfNeeded's escapes and also reads \a, \b, \f, \v and \0, which it never writes.
QChar unescaped(QChar c)
{
    switch (c.unicode()) {
    case u'n':
        return u'\n';
    case u'r':
        return u'\r';
    case u't':
        return u'\t';
    case u'a':
        return u'\a';
    case u'b':
        return u'\b';
    case u'f':
        return u'\f';
    case u'v':
        return u'\v';
    case u'0':
        return u'\0';
    default:
        return c; // \" \\ \; \' and the rest stand for themselves
    }
}

} // namespace

// Quotes toggle anywhere, joining quoted and plain pieces; an unquoted ";" starts a comment;
// trailing unquoted spaces go, quoted ones stay. Example: "a " ; x gives "a " (two characters).
QString unquoted(QStringView written)
{
    QString value;
    bool quoted = false;
    qsizetype endOfText = 0; // after the last character that was quoted or not a space
    const QStringView text = written.trimmed();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            quoted = !quoted;
            endOfText = value.size();
            continue;
        }
        if (!quoted && c == u';')
            break;
        // A backslash that ends the text is kept as it is.
        if (c == u'\\' && i + 1 < text.size()) {
            value += unescaped(text[++i]);
            endOfText = value.size();
            continue;
        }
        value += c;
        if (quoted || !c.isSpace())
            endOfText = value.size();
    }
    value.truncate(endOfText);
    // QSettings doubles a leading "@", which would otherwise start one of its typed values.
    if (value.startsWith(QLatin1String("@@")))
        value.remove(0, 1);
    // Never a null string, so value() tells an empty value from a missing key.
    return value.isNull() ? u""_s : value;
}

QString quotedIfNeeded(const QString &value)
{
    bool plain = !value.startsWith(u'@') && value == value.trimmed();
    for (const QChar c : value) {
        if (c == u'"' || c == u';' || c == u',' || c == u'\\' || c.unicode() < 0x20)
            plain = false;
    }
    const QString at = value.startsWith(u'@') ? QStringLiteral("@") : QString();
    if (plain)
        return value;
    QString text = QStringLiteral("\"") + at;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'"':
            text += QLatin1String("\\\"");
            break;
        case u'\\':
            text += QLatin1String("\\\\");
            break;
        case u'\n':
            text += QLatin1String("\\n");
            break;
        case u'\r':
            text += QLatin1String("\\r");
            break;
        case u'\t':
            text += QLatin1String("\\t");
            break;
        default:
            text += c;
        }
    }
    return text + u'"';
}

// After a UTF-8 byte-order mark, invalid UTF-8, a control character, an unclosed header, or a line
// without "=" or with an empty key fails the whole parse.
std::optional<Document> Document::parse(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    if (decode.hasError())
        return std::nullopt;
    Document document;
    QString current; // keys before any header
    // Splitting on \n and chopping \r reads both LF and CRLF files.
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (hasControl(line))
            return std::nullopt;
        line = line.trimmed();
        if (line.isEmpty() || isComment(line))
            continue;
        if (line.startsWith(u'[')) {
            if (!line.endsWith(u']'))
                return std::nullopt;
            current = line.sliced(1, line.size() - 2).trimmed().toString();
            // A header makes its section even with no keys; a repeated header adds to the first
            // section of that name.
            document.section(current);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            return std::nullopt;
        const QStringView key = line.first(equals).trimmed();
        if (key.isEmpty())
            return std::nullopt;
        // The value is kept as written, quotes, escapes and comment, so toText writes it back
        // unchanged; a repeated key keeps the last value.
        document.setWritten(current, key.toString(), line.sliced(equals + 1).trimmed().toString());
    }
    return document;
}

// No such section or key gives a null QString.
QString Document::value(const QString &section, const QString &key) const
{
    if (const Section *found = findSection(section)) {
        for (const Entry &entry : found->entries) {
            if (entry.key == key)
                return unquoted(entry.written);
        }
    }
    return {};
}

void Document::setValue(const QString &section, const QString &key, const QString &value)
{
    setWritten(section, key, quotedIfNeeded(value));
}

// Sections without entries are dropped and the rest separated by a blank line; the unnamed section
// has no header. Comments and blank lines from the parsed file are not written.
QByteArray Document::toText() const
{
    QString text;
    for (const Section &s : m_sections) {
        if (s.entries.isEmpty())
            continue;
        if (!text.isEmpty())
            text += u'\n';
        if (!s.name.isEmpty())
            text += u'[' + s.name + QLatin1String("]\n");
        for (const Entry &entry : s.entries)
            text += entry.key + u'=' + entry.written + u'\n';
    }
    return text.toUtf8();
}

// The reference stays valid only until another section is added to m_sections.
Document::Section &Document::section(const QString &name)
{
    for (Section &s : m_sections) {
        if (s.name == name)
            return s;
    }
    // Keys before any header come first, as they stood.
    if (name.isEmpty()) {
        // The unnamed section is only new here when keys without a header are set after named
        // sections exist, so it still goes first.
        m_sections.prepend(Section{name, {}});
        return m_sections.front();
    }
    m_sections.append(Section{name, {}});
    return m_sections.back();
}

const Document::Section *Document::findSection(const QString &name) const
{
    for (const Section &s : m_sections) {
        if (s.name == name)
            return &s;
    }
    return nullptr;
}

// An existing key is replaced in place, keeping its position; a new one goes to its section's end.
void Document::setWritten(const QString &sectionName, const QString &key, const QString &written)
{
    Section &s = section(sectionName);
    for (Entry &entry : s.entries) {
        if (entry.key == key) {
            entry.written = written;
            return;
        }
    }
    s.entries.append(Entry{key, written});
}

} // namespace Ini
