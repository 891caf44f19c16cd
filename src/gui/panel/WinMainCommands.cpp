#include "gui/panel/WinMain.h"

#include "gui/panel/PanelLabel.h"
#include "gui/panel/PanelSymbols.h"
#include "gui/platform/Platform.h"
#include "gui/util/AppFlags.h"
#include "gui/util/Fncts.h"
#include "gui/veil/WinTransp.h"

#include <QScreen>
#include <QSlider>
#include <QToolButton>

void WinMain::SliderTransp_ValueChanged()
{
    if (!m_flags.initProg)
        return;
    m_veil.TranspWin(qint16(SliderTransp()->value()));
}

void WinMain::showOpacity(int percent)
{
    PanelLabel *label = StTextPCentTransp();
    QPalette palette = label->palette();
    // Below 5 % the veil counts as invisible.
    palette.setColor(QPalette::WindowText, percent < 5 ? QColor(255, 0, 0) : QColor(0, 0, 0));
    label->setPalette(palette);
    label->setText(QString::number(percent) + QLatin1Char('%'));
}

void WinMain::ChgBevButtFront(bool pressed)
{
    QAbstractButton *front = BevButtFront();
    if (front->isChecked() == pressed)
        return;
    m_flags.initProg = false;
    front->setChecked(pressed);
    m_flags.initProg = true;
}

void WinMain::DisclosTriang_Action()
{
    const bool open = DisclosTriang()->isChecked();
    DisclosTriang()->setIcon(PanelSymbols::triangle(open));
    setContentHeight(open ? UnfoldedHeight : FoldedHeight);
}

void WinMain::BevButtFront_Action()
{
    if (!m_flags.initProg)
        return;
    const bool option = platform::Platform::get().altKey();
    WinTransp &veil = m_veil;
    if (BevButtFront()->isChecked()) {
        if (option) {
            ChgBevButtFront(false);
            return;
        }
        if (SliderTransp()->value() < 5)
            ChgBevButtFront(false);
        else
            veil.show();
        Fncts::AppliAuPplan();
    } else if (option) {
        ChgtPleinEcr(!veil.isFullScreen());
        ChgBevButtFront(true);
    } else {
        veil.hide();
    }
}

void WinMain::ChgtPleinEcr(bool fullScreen)
{
    WinTransp &veil = m_veil;
    // Limits frozen at the full-screen size would keep the window manager from giving the
    // earlier bounds back.
    if (!fullScreen)
        veil.setFreeSizeLimits();
    if (veil.isFullScreen() != fullScreen) {
        const QRect windowed = veil.normalGeometry();
        if (fullScreen)
            veil.showFullScreen();
        else
            veil.showNormal();
        platform::Platform::get().processEvents();
        // Not every window manager gives the earlier bounds back by itself.
        if (!fullScreen && windowed.isValid() && veil.geometry() != windowed)
            veil.setGeometry(windowed);
    }
    if (fullScreen) {
        waitForWindowManager(veil, veil.screen() ? veil.screen()->geometry().size() : veil.size());
        veil.setSizeLimits(veil.size(), veil.size());
    } else {
        veil.setFreeSizeLimits();
    }
}

void WinMain::waitForWindowManager(QWidget &window, QSize size)
{
    // The window manager resizes a window after the request, not during it; the size frozen
    // must be the one it gives. Bounded, for a desktop without full screen.
    for (int i = 0; i < 60 && window.isVisible() && window.size() != size; ++i)
        Fncts::Pause(1, true);
}
