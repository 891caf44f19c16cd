// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QSize>

#include <atomic>

class QIODevice;

// The top-left part of a PNG up to bound, read row by row: Qt's own reader decodes the whole
// picture first, which a tall screenshot or a huge mock-up makes too big to hold. Rows below
// bound are not read at all unless the file is interlaced. A null image when the file is no
// readable PNG, bound is empty, or stop turned true on the way (looked at every row).
QImage readPngTopLeft(QIODevice &file, QSize bound, const std::atomic<bool> *stop = nullptr);
