// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QSize>
#include <QtGlobal>

// What a picture's decoder would cost, told from the file's first bytes before any decoding: a
// file of a few hundred bytes may claim a size whose decoding takes gigabytes or minutes. Every
// picture is held to one fixed budget.
namespace Picture {

struct Budget {
    qint64 bytes = qint64(128) << 20; // memory the decoder holds at once
    qint64 pixels = 100'000'000;      // pixels it works through (about a second)
};

enum class Verdict {
    Within,     // decode it (also: a format this knows nothing of)
    Over,       // its decoder would need more than the budget
    Unreadable, // the header is cut short or broken before the cost can be told
};

// How much of a file's start the checks need at most: a JPEG's size comes after its metadata.
constexpr qsizetype HeadBytes = 1 << 20;

// A PNG's work: the columns of every row read; an interlaced file is read whole, the others
// down to bound's height.
Verdict checkPng(QByteArrayView head, QSize bound, const Budget &budget = {});
// A progressive or multi-scan JPEG keeps every coefficient of the picture; a single-scan one is
// read row by row and cut to what shows, whatever its size.
Verdict checkJpeg(QByteArrayView head, const Budget &budget = {});
// A GIF's frames are drawn on a canvas of its logical screen's size.
Verdict checkGif(QByteArrayView head, const Budget &budget = {});
// Any other format read whole: 4 bytes a pixel. An unknown size passes (Qt's allocation limit
// still holds).
Verdict checkDecodedSize(QSize size, const Budget &budget = {});

// The check of the format the first bytes show; Within for the others.
Verdict checkHeader(QByteArrayView head, QSize bound, const Budget &budget = {});

} // namespace Picture
