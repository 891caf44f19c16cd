#include "panel/WinMain.h"

#include "app/App.h"
#include "platform/Platform.h"
#include "text/Localisation.h"
#include "util/Fncts.h"
#include "veil/WinTransp.h"

#include <QSlider>
#include <QToolButton>

void WinMain::BevButtImgFd_Action()
{
    ::App &app = vm::App();
    if (!app.initProg)
        return;
    WinTransp &veil = vm::WinTransp();
    if (!BevButtFront()->isChecked()) {
        if (SliderTransp()->value() >= 5)
            veil.show();
        Fncts::AppliAuPplan();
    }
    if (platform::Platform::get().altKey()) {
        veil.EffImgDeFond();
        return;
    }
    app.DrapDlgBox = true;
    const FileElement chosen =
        Fncts::MyDialogLoad(ImgFondElt, Localisation::Txt_SelectImgFond(), QStringLiteral("images/pdf"));
    veil.AjouImgDeFond(chosen, true);
    app.DrapDlgBox = false;
}
