// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>

// Opens a file as a picture: every format Qt's image readers know, and a PDF's first page at one
// point a pixel. The picture lies unscaled from the veil's top-left corner, so only its part
// that fits bound (the largest screen, in device pixels) is read or rendered. Only a regular
// file is opened: a FIFO or a device is refused at once. A null image with ok false means the
// file cannot be shown: no reader accepted it, or its decoding would cost more than the budget
// its header is checked against first (core/picture/DecodeBudget.h).
struct LoadedPicture {
    bool ok = false;
    QImage image;
};

// Safe on any thread. Once stop (when given) turns true, the decode gives up as soon as it can
// and the result is no picture.
LoadedPicture loadPicture(const QString &path, QSize bound, const std::atomic<bool> *stop = nullptr);
