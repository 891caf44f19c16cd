#include "gui/veil/WinTransp.h"

#include "core/text/Localisation.h"
#include "core/veil/Damage.h"
#include "core/veil/Geometry.h"
#include "core/veil/PaintPass.h"
#include "core/veil/VeilPainter.h"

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
