// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>

// The settings file's lines: keys, values, numbers, and the whole text as written.
namespace Prefs {

inline constexpr QStringView FileName = u"Veilometer Prefs.txt";
inline constexpr QStringView Separator = u" :@: ";
inline constexpr QStringView TrueText = u"True";
inline constexpr QStringView FalseText = u"False";
inline constexpr QStringView LineEnd = u"\n";

// In the order the lines are written; keyTable() holds one row per key in this order.
enum class Key {
    FenetreWin,
    DisclosTriangle,
    SliderTransp,
    WinTranspPleinEcran,
    FenetreTransp,
    LancerLoupe,
    CheminLoupe,
    CheminImageFond,
};
inline constexpr int KeyCount = 8;

// Veil bounds as stored: left, top and content width and height, any of them possibly -1.
struct VeilBounds {
    int left = -1;
    int top = -1;
    int width = -1;
    int height = -1;
    friend bool operator==(const VeilBounds &, const VeilBounds &) = default;
};

// Everything the file holds, as plain values. A fresh object holds what a file without any
// line gives (each row's absent value read in); writing takes the live values. Paths are stored
// values (pathValue of an absolute ":"-path) or empty; reading keeps them as the file has them.
struct Settings {
    Settings();

    QPoint panelTopLeft;
    bool triangleOpen = true; // the panel as created; only a line other than "True" closes it
    int slider = 0;
    bool fullScreen = false;
    VeilBounds veilBounds; // the windowed bounds, also when the veil is full screen
    bool launchLoupe = false;
    QString loupePath;
    QString imagePath;

    friend bool operator==(const Settings &, const Settings &) = default;
};

// When the panel applies a key read from the file.
enum class Applied {
    AtOnce,        // at its line, in file order (it acts on a control or checks a path)
    AfterLastLine, // from the values reached once every line is read
};

struct KeyRow {
    Key key;
    QStringView name; // exactly as written, "Fenetre Win" ...
    Applied applied;
    QStringView absent; // the value a file without this line reads as
    void (*read)(Settings &settings, QStringView value);
    QString (*write)(const Settings &settings);
};

// One row per key, in file order.
std::span<const KeyRow> keyTable();
const KeyRow &keyRow(Key key);

// The key exactly as written, "Fenetre Win" ...
QString keyText(Key key);
// The key that text names, ignoring case; nothing for an unknown or empty key.
std::optional<Key> keyFromText(QStringView text);

struct Line {
    Key key;
    QString value;
    friend bool operator==(const Line &, const Line &) = default;
};

// Key and value of one line split at the first separator, nothing trimmed; nothing when the
// line has no separator or an unknown key.
std::optional<Line> parseLine(const QString &line);
// The recognised lines in file order; duplicates kept, so the later one wins when applied.
QList<Line> parseLines(const QStringList &lines);
// Lines of a text ending in "\n", "\r\n" or "\r"; the empty piece after a final line end is
// not a line.
QStringList splitLines(const QString &text);

// Folds one line into settings by its key's row.
void readLine(Settings &settings, const Line &line);
// Every recognised line of lines folded in file order, from a fresh Settings.
Settings readSettings(const QStringList &lines);

// "True" ignoring case; anything else is false.
bool isTrue(QStringView value);
QString boolText(bool value);

// The decimal number (optional sign and digits) at the very start of field;
// 0 when there is none. A fraction is dropped; values beyond 16 bits are pinned to the
// nearest 16-bit limit rather than wrapped.
qint16 readNumber(QStringView field);
// The first count ","-separated fields of value as numbers; a missing field reads 0.
QList<qint16> readFields(QStringView value, int count);
// Plain decimal digits with a leading "-" when negative.
QString formatNumber(qint64 value);

// A value beginning with ":" lies on the application's volume: that ":" becomes the volume's
// name followed by ":". Other values are returned as they are.
QString expandAppVolumePath(const QString &value, const QString &appVolumeName);
// The value written for an absolute ":"-path: one trailing ":" removed, except from a
// volume's own path ("Name:"), which could not be read back without it.
QString pathValue(const QString &absolutePath);

QString formatLine(Key key, QStringView value);
// The eight lines in key order, each ending with "\n".
QString formatFile(const Settings &settings);

} // namespace Prefs
