// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/veil/Measurement.h"

#include "core/text/Localisation.h"
#include "core/veil/Geometry.h"
#include "core/veil/SizeLabel.h"

Readouts Measurement::readouts(const Veil::LengthFormat &format) const
{
    // Without a shape all three readouts show the localised waiting text, whatever the box still
    // holds.
    return exists ? Veil::readouts(shape, format) : Veil::waitingReadouts(Localisation::Txt_Attente());
}

QString Measurement::labelText(const Veil::LengthFormat &format) const
{
    if (!exists)
        return {};
    return Veil::labelText(Localisation::Txt_TaillePos(), shape.RectW, shape.RectH, shape.RectL, shape.RectT, format);
}

QList<DrawOp> Measurement::drawing(const Veil::ShapeInk &ink, const QString &label, QSize labelSize,
                                   const QRect &veil) const
{
    if (!exists)
        return {};
    QList<DrawOp> ops = Veil::shapeOps(shape, MemX, MemY, ink);
    if (label.isEmpty())
        return ops;
    // An empty placement means no spot beside the box fits on the veil; the shape's operations are
    // then returned without the label.
    const QRect at = Veil::labelPlacement(box(), labelSize, veil);
    if (!at.isEmpty())
        ops.append(DrawOp::label(at, label, ink.labelFill, ink.labelText));
    return ops;
}

namespace Veil {

Measurement step(Measurement m, const PaintRequest &r)
{
    // An erase wins over a move flag and zeroes the box; m is a copy, so the caller's value
    // changes only through the return.
    if (r.P_DrapQueEff) {
        erasePass(m.shape);
        m.exists = false;
        return m;
    }
    if (r.P_DrapQueDepl)
        moveStep(m.shape, m.MemX, m.MemY, r.P_Xnbre, r.P_Ynbre);
    else
        sizingStep(m.shape, m.MemX, m.MemY, r);
    // Set after either step, so even a zero-size box counts as a shape.
    m.exists = true;
    return m;
}

} // namespace Veil
