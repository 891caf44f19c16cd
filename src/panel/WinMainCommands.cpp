/*
 * Handlers for the main window's controls, most of which act on the veil window through
 * vm::WinTransp(). The slider sets the veil's transparency and the disclosure triangle folds or
 * unfolds the panel. The front button shows or hides the veil, and with Alt it switches full
 * screen instead. ChgtPleinEcr fixes the veil's size while it is full screen. The slider and
 * front-button handlers do nothing until the app's initProg is set.
 */
#include "panel/WinMain.h"

#include "app/App.h"
#include "platform/Platform.h"
#include "util/Fncts.h"
#include "veil/WinTransp.h"

#include <QSlider>
#include <QToolButton>

void WinMain::SliderTransp_ValueChanged()
{
    if (!vm::App().initProg)
        return;
    vm::WinTransp().TranspWin(qint16(SliderTransp()->value()));
}

void WinMain::DisclosTriang_Action()
{
    const bool open = DisclosTriang()->isChecked();
    DisclosTriang()->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    setContentHeight(open ? UnfoldedHeight : FoldedHeight);
}

void WinMain::BevButtFront_Action()
{
    ::App &app = vm::App();
    if (!app.initProg)
        return;
    const bool option = platform::Platform::get().altKey();
    WinTransp &veil = vm::WinTransp();
    if (BevButtFront()->isChecked()) {
        // With Alt held, a press that checks the button calls app.ChgBevButtFront(false) and shows
        // nothing.
        if (option) {
            app.ChgBevButtFront(false);
            return;
        }
        // With the slider below 5 the veil stays hidden, but AppliAuPplan still runs in both
        // cases.
        if (SliderTransp()->value() < 5)
            app.ChgBevButtFront(false);
        else
            veil.show();
        Fncts::AppliAuPplan();
    } else if (option) {
        ChgtPleinEcr(!veil.isFullScreen());
        app.ChgBevButtFront(true);
    } else {
        veil.hide();
    }
}

void WinMain::ChgtPleinEcr(bool fullScreen)
{
    WinTransp &veil = vm::WinTransp();
    if (veil.isFullScreen() != fullScreen) {
        if (fullScreen)
            veil.showFullScreen();
        else
            veil.showNormal();
        // Lets pending events run, so that the size() read below is the size after the switch.
        platform::Platform::get().processEvents();
    }
    // Equal minimum and maximum pin the full-screen size; leaving full screen restores the
    // WinTransp limits.
    if (fullScreen) {
        const QSize size = veil.size();
        veil.setMaximumWidth(size.width());
        veil.setMinimumWidth(size.width());
        veil.setMaximumHeight(size.height());
        veil.setMinimumHeight(size.height());
    } else {
        veil.setMaximumWidth(WinTransp::MaxSize);
        veil.setMinimumWidth(WinTransp::MinWidth);
        veil.setMaximumHeight(WinTransp::MaxSize);
        veil.setMinimumHeight(WinTransp::MinHeight);
    }
}
