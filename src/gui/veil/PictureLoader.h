// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Opens a file as a picture: every format Qt's image readers know, and a PDF's first page at one
// point a pixel. The picture lies unscaled from the veil's top-left corner, so only its part
// that fits bound (the largest screen, in device pixels) is read or rendered. Only a regular
// file is opened: a FIFO or a device is refused at once. A null image with ok false means the
// file cannot be shown: no reader accepted it, or it is too big even for that part.
struct LoadedPicture {
    bool ok = false;
    QImage image;
};

LoadedPicture loadPicture(const QString &path, QSize bound);
