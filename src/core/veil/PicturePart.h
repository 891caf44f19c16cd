// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImageIOHandler>
#include <QRect>
#include <QSize>

namespace Veil {

// A picture lies unscaled from the veil's top-left corner, so no more of it than bound can ever
// show. This is the part of the picture as stored in its file that ends up in that corner once
// the file's orientation is applied (mirror, flip, then a quarter turn clockwise, as Qt's readers
// do): the whole picture when it fits, an empty rectangle when bound or the picture is empty.
QRect storedPartShown(QSize stored, QImageIOHandler::Transformations orientation, QSize bound);

} // namespace Veil
