#include "veil/WinTransp.h"

#include "app/App.h"
#include "panel/PanelLabel.h"
#include "panel/WinMain.h"
#include "text/Localisation.h"
#include "veil/Geometry.h"
#include "veil/PaintPass.h"
#include "veil/VeilPainter.h"

#include <QPaintEvent>
#include <QPainter>

void WinTransp::paintEvent(QPaintEvent *event)
{
    bool drawn = DrapDess;
    const PaintPass pass = Veil::paintPass(m_shape, MemX, MemY, drawn, m_request);
    DrapDess = drawn;

    QPainter painter(this);
    Veil::renderVeil(painter, event->rect(), palette().color(QPalette::Window), m_backdrop, pass.ops);
    painter.end();

    writeReadouts(pass.readouts ? *pass.readouts : Veil::waitingReadouts(Localisation::Txt_Attente()));
}

void WinTransp::writeReadouts(const Readouts &texts)
{
    // The veil never creates a panel of its own (it would run a whole opening).
    if (!vm::hasWinMain())
        return;
    WinMain &panel = vm::WinMain();
    panel.StTextTaillRect()->setText(texts.size);
    panel.StTextDiagRect()->setText(texts.diagonal);
    panel.StTextAngRect()->setText(texts.angle);
}
