#include "gui/panel/WinMain.h"

#include "gui/panel/PanelLabel.h"
#include "gui/platform/Platform.h"
#include "gui/util/Fncts.h"
#include "core/veil/Geometry.h"

void WinMain::showPointer(qint16 x, qint16 y)
{
    StTextCoordMouse()->showText(Veil::formatNumber(x) + QStringLiteral(", ") + Veil::formatNumber(y));
}

void WinMain::showReadouts(const Readouts &texts)
{
    StTextTaillRect()->showText(texts.size);
    StTextDiagRect()->showText(texts.diagonal);
    StTextAngRect()->showText(texts.angle);
}

// One flag for the three readouts: the release goes to the label that was pressed.
bool WinMain::StTextTaillRect_MouseDown()
{
    OnStxtTaillRect = true;
    return true;
}

bool WinMain::StTextDiagRect_MouseDown()
{
    return StTextTaillRect_MouseDown();
}

bool WinMain::StTextAngRect_MouseDown()
{
    return StTextTaillRect_MouseDown();
}

void WinMain::StTextTaillRect_MouseUp(QPoint pos)
{
    readoutMouseUp(StTextTaillRect(), pos);
}

void WinMain::StTextDiagRect_MouseUp(QPoint pos)
{
    readoutMouseUp(StTextDiagRect(), pos);
}

void WinMain::StTextAngRect_MouseUp(QPoint pos)
{
    readoutMouseUp(StTextAngRect(), pos);
}

void WinMain::readoutMouseUp(PanelLabel *label, QPoint pos)
{
    if (!OnStxtTaillRect)
        return;
    OnStxtTaillRect = false;
    platform::Platform::get().setWindowArrowCursor(this);
    // Both bounds inclusive: a release on the right or bottom edge still copies.
    if (pos.x() >= 0 && pos.x() <= label->width() && pos.y() >= 0 && pos.y() <= label->height())
        Fncts::PressPapTxt(label->text());
}
