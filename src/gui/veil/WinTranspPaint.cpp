#include "veil/WinTransp.h"

#include "text/Localisation.h"
#include "veil/Damage.h"
#include "veil/Geometry.h"
#include "veil/PaintPass.h"
#include "veil/VeilPainter.h"

#include <QPaintEvent>
#include <QPainter>

void WinTransp::paintEvent(QPaintEvent *event)
{
    m_passPending = false;
    m_pacer.painted();
    bool drawn = DrapDess;
    const PaintPass pass = Veil::paintPass(m_shape, MemX, MemY, drawn, m_request);
    DrapDess = drawn;

    QPainter painter(this);
    Veil::renderVeil(painter, event->region(), palette().color(QPalette::Window), m_backdrop, pass.ops);
    painter.end();
    m_drawnBox = Veil::drawnBox(pass.ops);

    emit readoutsChanged(pass.readouts ? *pass.readouts : Veil::waitingReadouts(Localisation::Txt_Attente()));
}
