// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/PicturePart.h"

namespace Veil {

QRect storedPartShown(QSize stored, QImageIOHandler::Transformations orientation, QSize bound)
{
    if (stored.isEmpty() || bound.isEmpty())
        return {};
    const bool quarterTurn = orientation.testFlag(QImageIOHandler::TransformationRotate90);
    const QSize shown = (quarterTurn ? stored.transposed() : stored).boundedTo(bound);
    // Walked back from the picture as shown to the picture as stored.
    QRect part(QPoint(0, 0), shown);
    if (quarterTurn) {
        // A clockwise quarter turn brings the bottom-left corner to the top-left.
        part = QRect(0, stored.height() - shown.width(), shown.height(), shown.width());
    }
    if (orientation.testFlag(QImageIOHandler::TransformationMirror))
        part.moveLeft(stored.width() - 1 - part.right());
    if (orientation.testFlag(QImageIOHandler::TransformationFlip))
        part.moveTop(stored.height() - 1 - part.bottom());
    return part;
}

} // namespace Veil
