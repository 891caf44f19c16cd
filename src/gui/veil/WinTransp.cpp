// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/WinTransp.h"

#include "gui/platform/DesktopWindows.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/System.h"
#include "gui/util/Fncts.h"
#include "core/text/Localisation.h"
#include "core/veil/Damage.h"
#include "core/veil/DevicePixels.h"
#include "core/veil/Geometry.h"
#include "core/veil/PaintPass.h"
#include "core/veil/SizeLabel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QWindow>

namespace {
// Pointer positions are kept in 16 bits; a drag far outside the veil must not wrap around.
qint16 clamp16(int v)
{
    return qint16(qBound(-32768, v, 32767));
}

// An X pointer event carries the keyboard's state at the moment it happened, which is what the
// user held: no need to ask the server again.
ShapeKeys shapeKeys(Qt::KeyboardModifiers m)
{
    return {m.testFlag(Qt::AltModifier), m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier)};
}
} // namespace

WinTransp::WinTransp()
{
    setObjectName(QStringLiteral("WinTransp"));
    m_language = Language::choose(Language::fromProcess());
    m_regionWindow.setSingleShot(true);
    connect(&m_regionWindow, &QTimer::timeout, this, &WinTransp::dropPendingRegion);
}

void WinTransp::construct()
{
    // An alpha channel only shows through a compositor, and only if asked for before the
    // window exists; without one the whole window fades, as the window manager allows.
    m_translucent = platform::desktop().compositorRunning();
    setAttribute(Qt::WA_TranslucentBackground, m_translucent);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QString());
    winId();
    m_ratio = devicePixelRatio();
    emit lengthFormatChanged(lengthFormat());
    // Each screen has its own ratio: a veil moved to another one measures in its pixels.
    if (QWindow *window = windowHandle())
        connect(window, &QWindow::screenChanged, this, [this] {
            if (!qFuzzyCompare(devicePixelRatio(), m_ratio))
                lengthFormatUpdated();
        });
    platform::desktop().clearWindowTitle(this);
    resize(300, 200);
    setFreeSizeLimits();
    // The paint routine fills every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    MouseDwn.onChange([this] { emit mouseDownChanged(MouseDwn); });
    DrapDess.onChange([this] { emit shapeChanged(DrapDess); });
    Event_Open();
}

void WinTransp::setSizeLimits(QSize minimum, QSize maximum)
{
    setMaximumWidth(maximum.width());
    setMinimumWidth(minimum.width());
    setMaximumHeight(maximum.height());
    setMinimumHeight(minimum.height());
}

void WinTransp::setFreeSizeLimits()
{
    setSizeLimits(QSize(MinWidth, MinHeight), QSize(MaxSize, MaxSize));
}

void WinTransp::Event_Open()
{
    MouseDwn = false;
    DrapDess = false;
    MemX = -1;
    MemY = -1;
    EffDessForm(PaintRequest::erase());
}

void WinTransp::EffDessForm(qint16 x, qint16 y, bool centre, bool carre, bool oval, bool queDepl, bool queEff)
{
    EffDessForm(PaintRequest{x, y, centre, carre, oval, queDepl, queEff});
}

void WinTransp::EffDessForm(const PaintRequest &request)
{
    m_request = request;
    const QRect before = Veil::drawnBox(m_ops);
    bool drawn = DrapDess;
    PaintPass pass = Veil::step(m_shape, MemX, MemY, drawn, request);
    m_ops = pass.ops.isEmpty() ? std::move(pass.ops) : shapeDrawing();
    DrapDess = drawn;
    emit readoutsChanged(pass.readouts ? Veil::readouts(m_shape, lengthFormat())
                                       : Veil::waitingReadouts(Localisation::Txt_Attente()));

    // Several steps in one frame add up: the repaint covers what is on screen now and what the
    // last step drew; nothing on either side, nothing to repaint.
    damage(Veil::stepDamage(before, Veil::drawnBox(m_ops), deviceRect()));
}

void WinTransp::damage(const QRegion &damaged)
{
    if (damaged.isEmpty())
        return;
    // Qt repaints in logical pixels: every logical pixel a damaged device pixel touches.
    const qreal ratio = devicePixelRatio();
    for (const QRect &r : damaged)
        m_damage += Veil::toLogical(r, ratio).toAlignedRect();
    m_pacer.request();
}

QRect WinTransp::deviceRect() const
{
    // As Qt sizes the window's buffer.
    return QRect(QPoint(0, 0), size() * devicePixelRatio());
}

Veil::LengthFormat WinTransp::lengthFormat() const
{
    return {m_units, devicePixelRatio(), m_language};
}

QPoint WinTransp::devicePosition(const QMouseEvent *event) const
{
    // The window system's own device position where it says it: Qt may have rounded it.
    const QPoint d = platform::desktop().deviceEventPosition(this, event).value_or(
        Veil::toDevice(event->position(), devicePixelRatio()));
    return {clamp16(d.x()), clamp16(d.y())};
}

QFont WinTransp::labelFont() const
{
    QFont f = font();
    const qreal ratio = devicePixelRatio();
    if (f.pixelSize() > 0)
        f.setPixelSize(qMax(1, qRound(f.pixelSize() * ratio)));
    else
        f.setPointSizeF(f.pointSizeF() * ratio);
    return f;
}

void WinTransp::setUnits(Veil::Units units)
{
    if (units == m_units)
        return;
    m_units = units;
    lengthFormatUpdated();
}

void WinTransp::lengthFormatUpdated()
{
    m_ratio = devicePixelRatio();
    emit lengthFormatChanged(lengthFormat());
    if (!DrapDess)
        return;
    emit readoutsChanged(Veil::readouts(m_shape, lengthFormat()));
    redrawShape();
}

Veil::ShapeInk WinTransp::ink() const
{
    if (m_colour != Veil::ShapeColour::Automatic)
        return Veil::fixedInk(m_colour);
    const QRect box(m_shape.RectL, m_shape.RectT, m_shape.RectW, m_shape.RectH);
    return Veil::contrastingInk(Veil::outlineSamples(box, palette().color(QPalette::Window), m_backdrop));
}

QList<DrawOp> WinTransp::shapeDrawing() const
{
    const Veil::ShapeInk shapeInk = ink();
    QList<DrawOp> ops = Veil::shapeOps(m_shape, MemX, MemY, shapeInk);
    if (!m_labelShown)
        return ops;
    const QString text = Veil::labelText(Localisation::Txt_TaillePos(), m_shape.RectW, m_shape.RectH,
                                         m_shape.RectL, m_shape.RectT, lengthFormat());
    const QFontMetrics metrics(labelFont());
    const QSize size(metrics.horizontalAdvance(text) + 8, metrics.height() + 2);
    const QRect box = Veil::labelPlacement(QRect(m_shape.RectL, m_shape.RectT, m_shape.RectW, m_shape.RectH),
                                           size, deviceRect());
    if (!box.isEmpty())
        ops.append(DrawOp::label(box, text, shapeInk.labelFill, shapeInk.labelText));
    return ops;
}

QRect WinTransp::labelBox() const
{
    for (const DrawOp &op : m_ops) {
        if (op.kind == DrawOp::Kind::Label)
            return op.box;
    }
    return {};
}

void WinTransp::redrawShape()
{
    if (!DrapDess)
        return;
    QList<DrawOp> ops = shapeDrawing();
    if (ops == m_ops)
        return;
    const QRect before = Veil::drawnBox(m_ops);
    m_ops = std::move(ops);
    damage(Veil::stepDamage(before, Veil::drawnBox(m_ops), deviceRect()));
}

void WinTransp::setShapeColour(Veil::ShapeColour colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    redrawShape();
    redrawSpans();
}

void WinTransp::setLabelShown(bool shown)
{
    if (shown == m_labelShown)
        return;
    m_labelShown = shown;
    redrawShape();
    redrawSpans();
}

void WinTransp::resizeEvent(QResizeEvent *event)
{
    // The label keeps to the veil: a smaller veil may send it to another side of the shape.
    QWidget::resizeEvent(event);
    redrawShape();
}

void WinTransp::EcrireCoord(qint16 x, qint16 y)
{
    emit pointerMoved(x, y);
    emit pointerOnDesktop(platform::desktop().deviceOrigin(this) + QPoint(x, y));
}

void WinTransp::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = devicePosition(event);
    const qint16 x = qint16(at.x()), y = qint16(at.y());
    EcrireCoord(x, y);
    if (MouseDwn)
        trackPointer(x, y, event->modifiers());
    else if (m_spacing)
        showSpans(at, event->modifiers());
    else
        m_pointer = at;
}

void WinTransp::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = devicePosition(event);
    dropPendingRegion();
    if (m_spacing) {
        spacingClick(at, event->modifiers());
        return;
    }
    const qint16 x = qint16(at.x()), y = qint16(at.y());
    MouseDwn = true;
    // Held before the program had the keyboard, the space bar sent it no event: ask once.
    m_spaceDown = platform::system().spaceKey();
    if (m_spaceDown && DrapDess) {
        EcrireCoord(x, y);
        trackPointer(x, y, event->modifiers());
    } else {
        MemX = x;
        MemY = y;
        EcrireCoord(x, y);
        EffDessForm(PaintRequest::resize(x, y, shapeKeys(event->modifiers())));
        DrapDess = true;
    }
}

void WinTransp::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !MouseDwn)
        return;
    const QPoint at = devicePosition(event);
    const qint16 x = qint16(at.x()), y = qint16(at.y());
    EcrireCoord(x, y);
    trackPointer(x, y, event->modifiers());
    MouseDwn = false;
}

void WinTransp::trackPointer(qint16 x, qint16 y, Qt::KeyboardModifiers modifiers)
{
    const ShapeKeys keys = shapeKeys(modifiers);
    EffDessForm(m_spaceDown ? PaintRequest::move(x, y, keys) : PaintRequest::resize(x, y, keys));
}

void WinTransp::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        m_activeBehindPanel = false;
        if (isActiveWindow())
            Event_Activate();
        // A click on the floating panel is no deactivation: palettes never take it.
        else if (m_palette && QApplication::activeWindow() == m_palette)
            m_activeBehindPanel = true;
        else
            Event_Deactivate();
    }
    QWidget::changeEvent(event);
}

void WinTransp::panelDeactivated()
{
    if (!m_activeBehindPanel || isActiveWindow())
        return;
    m_activeBehindPanel = false;
    Event_Deactivate();
}

void WinTransp::Event_Activate()
{
    emit activeChanged(true);
}

void WinTransp::Event_Deactivate()
{
    emit activeChanged(false);
}

void WinTransp::TranspWin(qint16 PrCentTransp)
{
    qint16 percent = PrCentTransp;
    if (percent < 0 || percent > 100) {
        Fncts::BeepNbT(3);
        platform::dialogs().messageBox(
            QStringLiteral("Error ! Please contact the authors.\nTranspWin, PrCentTransp should be ≥ 0 and ≤ 100 !"));
        percent = 50;
    }
    emit opacityChanged(percent);
    m_percent = percent;
    if (m_translucent)
        damage(deviceRect());
    else
        platform::desktop().setWindowOpacity(this, percent / 100.0);
    // Below 5 % the veil counts as invisible: clicks go to what lies under it.
    platform::desktop().setInputTransparent(this, percent < 5);
}
