// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Exec splitter: arguments quoted by the desktop-entry rules and written into a desktop file
// come back exactly, never more or fewer; any text gives a command whose program is not empty.
#include "Check.h"

#include "core/util/DesktopEntry.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace {

// One argument in double quotes, the four reserved characters escaped, "%" doubled.
QString quoted(const QString &argument)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            out += u'\\';
        if (c == u'%')
            out += u'%';
        out += c;
    }
    return out + u'"';
}

// The key file's own escapes, so that the value survives its line.
QString keyFileValue(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    // Whatever the text, as an Exec value and as a whole file.
    for (const QStringList &command : {DesktopEntry::command(text), DesktopEntry::commandOfFile(text)})
        FUZZ_CHECK(command.isEmpty() || !command.first().isEmpty());

    // The text cut at NULs is an argument list.
    const QStringList arguments = text.split(QChar(0));
    QStringList pieces;
    for (const QString &argument : arguments)
        pieces.append(quoted(argument));
    const QString exec = pieces.join(u' ');
    const QStringList expected = arguments.first().isEmpty() ? QStringList() : arguments;
    FUZZ_CHECK(DesktopEntry::command(exec) == expected);

    const QString file =
        QStringLiteral("[Desktop Entry]\nType=Application\nExec=") + keyFileValue(exec) + QStringLiteral("\nName=x\n");
    FUZZ_CHECK(DesktopEntry::execLine(file) == exec);
    FUZZ_CHECK(DesktopEntry::commandOfFile(file) == expected);
    return 0;
}
