// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logic/OutputRegion.h"

#include <algorithm>

namespace loupe {

QRect logicalFromMode(QPoint position, QSize mode, int scale, int transform)
{
    scale = std::max(1, scale);
    // wl_output's odd transforms (90, 270 and their flipped forms) turn the picture on its side.
    const bool sideways = transform % 2 == 1;
    const QSize pixels = sideways ? mode.transposed() : mode;
    return QRect(position, QSize(pixels.width() / scale, pixels.height() / scale));
}

OutputRegion regionOnOutputs(const QRect &area, const QList<QRect> &outputs)
{
    OutputRegion best;
    qint64 bestArea = 0;
    for (int i = 0; i < outputs.size(); ++i) {
        const QRect part = area & outputs[i];
        const qint64 size = qint64(part.width()) * part.height();
        if (part.isEmpty() || size <= bestArea)
            continue;
        bestArea = size;
        best = OutputRegion{i, part.translated(-outputs[i].topLeft()), part};
    }
    return best;
}

} // namespace loupe
