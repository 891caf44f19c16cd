// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/util/DesktopEntry.h"

namespace DesktopEntry {

namespace {

// Reads the value once from left to right. A backslash followed by s, n, t, r or a backslash
// becomes that character; any other pair is kept whole, so a backslash-quote is left for tokenize;
// a backslash that is the last character is copied as it is.
QString unescapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        // The ++i uses up the escaped character, so an escaped backslash followed by "s" gives a
        // backslash and an "s", not a space.
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out += QLatin1Char(' ');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        case '\\':
            out += QLatin1Char('\\');
            break;
        default:
            out += c;
            out += next;
            break; // left for the Exec quoting rules
        }
    }
    return out;
}

// A small state machine. Outside quotes a backslash is an ordinary character. Inside quotes it
// makes the next character literal. A quote that is never closed runs to the end of the line as
// part of one token.
QStringList tokenize(const QString &exec)
{
    QStringList tokens;
    QString current;
    bool inToken = false, inQuotes = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
                current += exec.at(++i);
            } else {
                current += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            // Blanks end a token only outside quotes, and a run of blanks adds no empty tokens
            // because inToken is false after the first.
            if (inToken)
                tokens.append(current);
            current.clear();
            inToken = false;
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            // Setting inToken at the opening quote makes a pair of empty quotes produce an empty
            // argument rather than nothing.
            inToken = true;
        } else {
            current += c;
            inToken = true;
        }
    }
    if (inToken)
        tokens.append(current);
    return tokens;
}

bool isFieldCode(const QString &text)
{
    // Only a token that is exactly "%" plus a character other than "%" counts, so "%f" is dropped
    // whole while "%%" is kept for withoutFieldCodes.
    return text.size() == 2 && text.at(0) == QLatin1Char('%') && text.at(1) != QLatin1Char('%');
}

// "%%" gives "%"; any other "%x" is a field code with nothing to put in its place.
QString withoutFieldCodes(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('%')) {
            out += text.at(i);
        } else if (i + 1 < text.size()) {
            // Within a longer token, "--file=%f" gives "--file=" and "100%%" gives "100%". A lone
            // "%" at the end is dropped because the test above fails.
            if (text.at(++i) == QLatin1Char('%'))
                out += QLatin1Char('%');
        }
    }
    return out;
}

} // namespace

QString execLine(const QString &fileText)
{
    const QStringList lines = fileText.split(QLatin1Char('\n'));
    bool inMainGroup = false;
    for (QString line : lines) {
        // Removing a trailing CR lets files with CR LF line ends be read as well.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            // Each group header switches the state, so only lines between "[Desktop Entry]" and
            // the next header are read; lines before any header are skipped.
            inMainGroup = trimmed == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The key is compared after trimming, so "Exec = x" matches while "Exec[fr]=x" does not.
        // The first Exec line of the group is the one returned.
        if (eq < 0 || line.left(eq).trimmed() != QLatin1String("Exec"))
            continue;
        return unescapeValue(line.mid(eq + 1).trimmed());
    }
    return {};
}

QStringList command(const QString &exec)
{
    QStringList result;
    for (const QString &token : tokenize(exec)) {
        if (!isFieldCode(token))
            result.append(withoutFieldCodes(token));
    }
    // An empty program, as from a value of two quotes, empties the whole result; so does a line
    // made only of field codes.
    if (!result.isEmpty() && result.first().isEmpty())
        return {};
    return result;
}

QStringList commandOfFile(const QString &fileText) { return command(execLine(fileText)); }

} // namespace DesktopEntry
