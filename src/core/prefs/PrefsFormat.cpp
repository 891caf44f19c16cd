#include "PrefsFormat.h"

#include <array>
#include <limits>

namespace Prefs {

namespace {

constexpr std::array<QStringView, KeyCount> KeyTexts = {
    u"Fenetre Win",
    u"Disclos Triangle",
    u"Slider Transp",
    u"WinTransp PleinEcran",
    u"Fenetre Transp",
    u"Lancer Loupe",
    u"Chemin Loupe",
    u"Chemin Image Fond",
};

constexpr std::array<Key, KeyCount> KeysInOrder = {
    Key::FenetreWin,   Key::DisclosTriangle, Key::SliderTransp, Key::WinTranspPleinEcran,
    Key::FenetreTransp, Key::LancerLoupe,    Key::CheminLoupe,  Key::CheminImageFond,
};

// A line break inside a value would cut it and could forge a line with another key.
QString safeValue(const QString &value)
{
    if (value.contains(u'\n') || value.contains(u'\r'))
        return {};
    return value;
}

} // namespace

QString keyText(Key key)
{
    return KeyTexts.at(static_cast<std::size_t>(key)).toString();
}

std::optional<Key> keyFromText(QStringView text)
{
    for (Key key : KeysInOrder) {
        if (text.compare(KeyTexts.at(static_cast<std::size_t>(key)), Qt::CaseInsensitive) == 0)
            return key;
    }
    return std::nullopt;
}

std::optional<Line> parseLine(const QString &line)
{
    const qsizetype at = line.indexOf(Separator);
    if (at < 0)
        return std::nullopt;
    const std::optional<Key> key = keyFromText(QStringView(line).left(at));
    if (!key)
        return std::nullopt;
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
        if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

bool isTrue(QStringView value)
{
    return value.compare(TrueText, Qt::CaseInsensitive) == 0;
}

QString boolText(bool value)
{
    return (value ? TrueText : FalseText).toString();
}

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
    const qint64 value = negative ? -magnitude : magnitude;
    return static_cast<qint16>(qBound(Min, value, Max));
}

QList<qint16> readFields(QStringView value, int count)
{
    QList<qint16> numbers;
    numbers.reserve(count);
    qsizetype start = 0;
    for (int n = 0; n < count; ++n) {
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

QString formatNumber(qint64 value)
{
    return QString::number(value);
}

QString expandAppVolumePath(const QString &value, const QString &appVolumeName)
{
    if (!value.startsWith(u':'))
        return value;
    return appVolumeName + value;
}

QString pathValue(const QString &absolutePath)
{
    if (absolutePath.endsWith(u':') && absolutePath.indexOf(u':') != absolutePath.size() - 1)
        return absolutePath.chopped(1);
    return absolutePath;
}

QString formatLine(Key key, QStringView value)
{
    QString line = keyText(key);
    line.append(Separator).append(value).append(LineEnd);
    return line;
}

QString formatFile(const Snapshot &s)
{
    const QString comma = QStringLiteral(",");
    const VeilBounds &v = s.veilBounds;
    QString text;
    text += formatLine(Key::FenetreWin,
                       formatNumber(s.panelTopLeft.x()) + comma + formatNumber(s.panelTopLeft.y()));
    text += formatLine(Key::DisclosTriangle, boolText(s.triangleOpen));
    text += formatLine(Key::SliderTransp, formatNumber(s.slider));
    text += formatLine(Key::WinTranspPleinEcran, boolText(s.fullScreen));
    text += formatLine(Key::FenetreTransp, formatNumber(v.left) + comma + formatNumber(v.top) + comma
                                               + formatNumber(v.width) + comma
                                               + formatNumber(v.height));
    text += formatLine(Key::LancerLoupe, boolText(s.launchLoupe));
    text += formatLine(Key::CheminLoupe, safeValue(pathValue(s.loupePath)));
    text += formatLine(Key::CheminImageFond, safeValue(pathValue(s.imagePath)));
    return text;
}

bool applyNumberLine(Working &working, const Line &line)
{
    switch (line.key) {
    case Key::FenetreWin: {
        const QList<qint16> f = readFields(line.value, 2);
        working.panelTopLeft = QPoint(f.at(0), f.at(1));
        return true;
    }
    case Key::SliderTransp:
        working.slider = readNumber(line.value);
        return true;
    case Key::WinTranspPleinEcran:
        working.fullScreen = isTrue(line.value);
        return true;
    case Key::FenetreTransp: {
        const QList<qint16> f = readFields(line.value, 4);
        working.veilBounds = VeilBounds{f.at(0), f.at(1), f.at(2), f.at(3)};
        return true;
    }
    case Key::DisclosTriangle:
    case Key::LancerLoupe:
    case Key::CheminLoupe:
    case Key::CheminImageFond:
        return false;
    }
    return false;
}

} // namespace Prefs
