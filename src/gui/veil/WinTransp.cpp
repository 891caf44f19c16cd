#include "veil/WinTransp.h"

#include "app/App.h"
#include "panel/PanelLabel.h"
#include "panel/WinMain.h"
#include "platform/Platform.h"
#include "util/Fncts.h"
#include "veil/Geometry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSlider>

namespace {
// Pointer positions are kept in 16 bits; a drag far outside the veil must not wrap around.
qint16 clamp16(qreal v)
{
    return qint16(qBound(-32768, qRound(v), 32767));
}
} // namespace

WinTransp::WinTransp()
{
    setObjectName(QStringLiteral("WinTransp"));
}

void WinTransp::construct()
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QString());
    winId();
    platform::Platform::get().clearWindowTitle(this);
    resize(300, 200);
    setFreeSizeLimits();
    // The paint routine fills every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    auto update = [] { vm::App().Event_EnableMenuItems(); };
    MouseDwn.onChange(update);
    DrapDess.onChange(update);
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
    EffDessForm(20, 20, false, false, false, false, true);
}

void WinTransp::EffDessForm(qint16 x, qint16 y, bool centre, bool carre, bool oval, bool queDepl, bool queEff)
{
    m_request = PaintRequest{x, y, centre, carre, oval, queDepl, queEff};
    update();
}

void WinTransp::EcrireCoord(qint16 x, qint16 y)
{
    if (!vm::hasWinMain())
        return;
    vm::WinMain().StTextCoordMouse()->setText(Veil::formatNumber(x) + QStringLiteral(", ") + Veil::formatNumber(y));
}

void WinTransp::mouseMoveEvent(QMouseEvent *event)
{
    const qint16 x = clamp16(event->position().x());
    const qint16 y = clamp16(event->position().y());
    EcrireCoord(x, y);
    if (!MouseDwn)
        return;
    platform::Platform &keys = platform::Platform::get();
    EffDessForm(x, y, keys.altKey(), keys.shiftKey(), keys.ctrlKey(), keys.spaceKey(), false);
}

void WinTransp::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qint16 x = clamp16(event->position().x());
    const qint16 y = clamp16(event->position().y());
    platform::Platform &keys = platform::Platform::get();
    MouseDwn = true;
    if (keys.spaceKey() && DrapDess) {
        EcrireCoord(x, y);
        EffDessForm(x, y, keys.altKey(), keys.shiftKey(), keys.ctrlKey(), true, false);
    } else {
        MemX = x;
        MemY = y;
        EcrireCoord(x, y);
        EffDessForm(x, y, keys.altKey(), keys.shiftKey(), keys.ctrlKey(), false, false);
        DrapDess = true;
    }
}

void WinTransp::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !MouseDwn)
        return;
    const qint16 x = clamp16(event->position().x());
    const qint16 y = clamp16(event->position().y());
    platform::Platform &keys = platform::Platform::get();
    EcrireCoord(x, y);
    EffDessForm(x, y, keys.altKey(), keys.shiftKey(), keys.ctrlKey(), keys.spaceKey(), false);
    MouseDwn = false;
}

void WinTransp::keyPressEvent(QKeyEvent *event)
{
    const bool eraseKey = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Backspace;
    if (eraseKey && !MouseDwn && DrapDess)
        EffDessForm(20, 20, false, false, false, false, true);
    // The key goes on to the default handling as well.
    QWidget::keyPressEvent(event);
}

void WinTransp::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        m_activeBehindPanel = false;
        if (isActiveWindow())
            Event_Activate();
        // A click on the floating panel is no deactivation: palettes never take it.
        else if (vm::hasWinMain() && QApplication::activeWindow() == &vm::WinMain())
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
    ::App &app = vm::App();
    if (app.initProg && vm::WinMain().SliderTransp()->value() > 5)
        app.ChgBevButtFront(true);
}

void WinTransp::Event_Deactivate()
{
    ::App &app = vm::App();
    if (app.initProg && !app.DrapDlgBox)
        app.ChgBevButtFront(false);
}

void WinTransp::TranspWin(qint16 PrCentTransp)
{
    qint16 percent = PrCentTransp;
    if (percent < 0 || percent > 100) {
        Fncts::BeepNbT(3);
        platform::Platform::get().messageBox(
            QStringLiteral("Error ! Please contact the authors.\nTranspWin, PrCentTransp should be ≥ 0 and ≤ 100 !"));
        percent = 50;
    }
    WinMain &panel = vm::WinMain();
    PanelLabel *label = panel.StTextPCentTransp();
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, percent < 5 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    label->setPalette(palette);
    ::App &app = vm::App();
    if (percent < 5)
        app.ChgBevButtFront(false);
    else if (app.AppIsFront && isVisible())
        app.ChgBevButtFront(true);
    label->setText(QString::number(percent) + QLatin1Char('%'));
    platform::Platform::get().setWindowOpacity(this, percent / 100.0);
}
