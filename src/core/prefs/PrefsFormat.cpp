// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/prefs/PrefsFormat.h"

#include <array>
#include <limits>

namespace Prefs {

namespace {

constexpr QChar Comma = u',';

// A line break inside a value would cut it and could forge a line with another key.
QString safeValue(const QString &value)
{
    // A path with a line break is written as an empty value, which reads back as the row's absent
    // value.
    if (value.contains(u'\n') || value.contains(u'\r'))
        return {};
    return value;
}

// For example, QPoint(-1, -1) is written as "-1,-1".
QString pointText(QPoint p) { return formatNumber(p.x()) + Comma + formatNumber(p.y()); }

QString boundsText(const VeilBounds &b)
{
    return formatNumber(b.left) + Comma + formatNumber(b.top) + Comma + formatNumber(b.width) + Comma
           + formatNumber(b.height);
}

// The rows, in file order. A row reads its value into Settings and writes it back from there;
// its absent value is what a fresh Settings starts from.
constexpr std::array<KeyRow, KeyCount> Rows = {{
    {Key::FenetreWin, u"Fenetre Win", Applied::AfterLastLine, u"-1,-1",
     [](Settings &s, QStringView v) {
         // readFields always returns exactly two numbers, so at() cannot fail; "120" gives (120,
         // 0).
         const QList<qint16> f = readFields(v, 2);
         s.panelTopLeft = QPoint(f.at(0), f.at(1));
     },
     [](const Settings &s) { return pointText(s.panelTopLeft); }},
    // Only closing acts: a later "True" does not reopen what an earlier line closed.
    {Key::DisclosTriangle, u"Disclos Triangle", Applied::AtOnce, u"True",
     [](Settings &s, QStringView v) { s.triangleOpen = s.triangleOpen && isTrue(v); },
     [](const Settings &s) { return boolText(s.triangleOpen); }},
    {Key::SliderTransp, u"Slider Transp", Applied::AfterLastLine, u"60",
     [](Settings &s, QStringView v) { s.slider = readNumber(v); },
     [](const Settings &s) { return formatNumber(s.slider); }},
    {Key::WinTranspPleinEcran, u"WinTransp PleinEcran", Applied::AfterLastLine, u"True",
     [](Settings &s, QStringView v) { s.fullScreen = isTrue(v); },
     [](const Settings &s) { return boolText(s.fullScreen); }},
    {Key::FenetreTransp, u"Fenetre Transp", Applied::AfterLastLine, u"-1,-1,-1,-1",
     [](Settings &s, QStringView v) {
         // Missing fields read as 0, so "1,2,3" gives {1, 2, 3, 0}.
         const QList<qint16> f = readFields(v, 4);
         s.veilBounds = VeilBounds{f.at(0), f.at(1), f.at(2), f.at(3)};
     },
     [](const Settings &s) { return boundsText(s.veilBounds); }},
    {Key::LancerLoupe, u"Lancer Loupe", Applied::AtOnce, u"False",
     [](Settings &s, QStringView v) { s.launchLoupe = isTrue(v); },
     [](const Settings &s) { return boolText(s.launchLoupe); }},
    // The panel takes a path only when it leads to an existing item, line by line.
    {Key::CheminLoupe, u"Chemin Loupe", Applied::AtOnce, u"",
     [](Settings &s, QStringView v) { s.loupePath = v.toString(); },
     [](const Settings &s) { return safeValue(s.loupePath); }},
    {Key::CheminImageFond, u"Chemin Image Fond", Applied::AtOnce, u"",
     [](Settings &s, QStringView v) { s.imagePath = v.toString(); },
     [](const Settings &s) { return safeValue(s.imagePath); }},
}};

// keyRow indexes Rows by the Key's value, so row i must hold key i. The array size is KeyCount, so
// too many rows fails to compile. Too few leaves rows with key 0, and those fail this check at any
// index above 0.
constexpr bool rowsInKeyOrder()
{
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        if (static_cast<std::size_t>(Rows[i].key) != i)
            return false;
    }
    return true;
}
static_assert(rowsInKeyOrder(), "one row per key, in the order of Key");

} // namespace

// Each row's absent text goes through that row's own read function. So the defaults come from the
// same parsing as the file: panel (-1, -1), slider 60, full screen true, loupe off, empty paths.
// These replace the member initialisers, except the triangle, whose read keeps the initial true
// only because "True" is read into it.
Settings::Settings()
{
    for (const KeyRow &row : Rows)
        row.read(*this, row.absent);
}

std::span<const KeyRow> keyTable() { return Rows; }

// std::array::at throws std::out_of_range for a Key value outside the eight rows.
const KeyRow &keyRow(Key key) { return Rows.at(static_cast<std::size_t>(key)); }

QString keyText(Key key) { return keyRow(key).name.toString(); }

std::optional<Key> keyFromText(QStringView text)
{
    for (const KeyRow &row : Rows) {
        // Case is ignored here, while keyText writes the exact name; "fenetre win" finds
        // Key::FenetreWin. Empty text matches no row.
        if (text.compare(row.name, Qt::CaseInsensitive) == 0)
            return row.key;
    }
    return std::nullopt;
}

std::optional<Line> parseLine(const QString &line)
{
    // Only the first separator splits; later ones stay in the value.
    const qsizetype at = line.indexOf(Separator);
    if (at < 0)
        return std::nullopt;
    const std::optional<Key> key = keyFromText(QStringView(line).left(at));
    if (!key)
        return std::nullopt;
    // Everything after the separator, possibly empty.
    return Line{*key, line.mid(at + Separator.size())};
}

QList<Line> parseLines(const QStringList &lines)
{
    QList<Line> result;
    for (const QString &text : lines) {
        if (std::optional<Line> line = parseLine(text))
            result.append(std::move(*line));
    }
    return result;
}

// Examples: "a\r\nb\n" gives ["a", "b"], "a\n\nb" gives ["a", "", "b"], and an empty text gives no
// lines.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        // A CR directly followed by LF counts as one line break, not two.
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    // A last line without a line end is still kept.
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

bool isTrue(QStringView value) { return value.compare(TrueText, Qt::CaseInsensitive) == 0; }

QString boolText(bool value) { return (value ? TrueText : FalseText).toString(); }

// Nothing is trimmed, and the first non-digit stops the number. So "12.5" gives 12, "+7" gives 7,
// " 5" and "-" give 0, "99999" gives 32767 and "-40000" gives -32768.
qint16 readNumber(QStringView field)
{
    constexpr qint64 Max = std::numeric_limits<qint16>::max();
    constexpr qint64 Min = std::numeric_limits<qint16>::min();

    qsizetype i = 0;
    bool negative = false;
    if (i < field.size() && (field.at(i) == u'-' || field.at(i) == u'+')) {
        negative = field.at(i) == u'-';
        ++i;
    }
    qint64 magnitude = 0;
    for (; i < field.size(); ++i) {
        const char16_t c = field.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        // Stop growing once past either limit; the digits that follow cannot bring it back.
        if (magnitude <= Max + 1)
            magnitude = magnitude * 10 + (c - u'0');
    }
    // magnitude stays below about 330000, so negating it cannot overflow. A magnitude of exactly
    // 32768 becomes -32768 when negative.
    const qint64 value = negative ? -magnitude : magnitude;
    return static_cast<qint16>(qBound(Min, value, Max));
}

QList<qint16> readFields(QStringView value, int count)
{
    QList<qint16> numbers;
    numbers.reserve(count);
    qsizetype start = 0;
    for (int n = 0; n < count; ++n) {
        // start passes the end only after a field that ran to the end without a comma. For
        // example, "5" with count 2 gives [5, 0]. "5," gives an empty second field, which also
        // reads 0. Fields beyond count are ignored.
        if (start > value.size()) {
            numbers.append(0);
            continue;
        }
        qsizetype end = value.indexOf(u',', start);
        if (end < 0)
            end = value.size();
        numbers.append(readNumber(value.sliced(start, end - start)));
        start = end + 1;
    }
    return numbers;
}

QString formatNumber(qint64 value) { return QString::number(value); }

QString expandAppVolumePath(const QString &value, const QString &appVolumeName)
{
    // Only a leading ":" is expanded; ":Apps:X" with volume "Disk" becomes "Disk:Apps:X", the ":"
    // kept after the name.
    if (!value.startsWith(u':'))
        return value;
    return appVolumeName + value;
}

QString pathValue(const QString &absolutePath)
{
    // "Disk:Apps:" becomes "Disk:Apps". "Disk:" stays as it is because its only ":" is the last
    // character. A path without a trailing ":" is unchanged.
    if (absolutePath.endsWith(u':') && absolutePath.indexOf(u':') != absolutePath.size() - 1)
        return absolutePath.chopped(1);
    return absolutePath;
}

QString formatLine(Key key, QStringView value)
{
    QString line = keyText(key);
    // The value is not escaped; only the path rows guard against line breaks, through safeValue.
    line.append(Separator).append(value).append(LineEnd);
    return line;
}

QString formatFile(const Settings &settings)
{
    QString text;
    // Lines come out in Rows order, which the static_assert ties to Key order.
    for (const KeyRow &row : Rows)
        text += formatLine(row.key, row.write(settings));
    return text;
}

void readLine(Settings &settings, const Line &line) { keyRow(line.key).read(settings, line.value); }

Settings readSettings(const QStringList &lines)
{
    // Starts from the defaults; lines without a separator or with an unknown key are dropped by
    // parseLines.
    Settings settings;
    for (const Line &line : parseLines(lines))
        readLine(settings, line);
    return settings;
}

} // namespace Prefs
