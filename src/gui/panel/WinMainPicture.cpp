/*
 * The veil's background picture: the button chooses one or, with Alt, takes it away, and the
 * remembered picture sets where the chooser opens.
 */
#include "gui/panel/WinMain.h"

#include "gui/platform/Platform.h"
#include "gui/util/AppFlags.h"
#include "core/text/Localisation.h"
#include "gui/util/Fncts.h"
#include "gui/veil/WinTransp.h"

#include <QSlider>
#include <QToolButton>

void WinMain::BevButtImgFd_Action()
{
    AppFlags &app = m_flags;
    if (!app.initProg)
        return;
    WinTransp &veil = m_veil;
    // Before removing or choosing: with the front button up, the veil is shown again when visible
    // enough, and the program comes forward.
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

void WinMain::rememberPicture(const FileElement &file)
{
    ImgFondElt = file;
}

void WinMain::forgetPicture()
{
    // The chooser opens next time in the folder of the picture taken away.
    if (Fncts::PasNil_Existe_Alias(ImgFondElt, true) && !ImgFondElt.isFolder())
        ImgFondElt = ImgFondElt.parent();
}
