#include "gui/panel/WinMain.h"

#include "gui/panel/PanelLabel.h"
#include "gui/platform/Platform.h"
#include "gui/update/WebSite.h"

// The name, version and build labels behave as links: the pointing hand over an enabled label,
// a click (press and release on the same label) runs its action.

void WinMain::linkMouseEnter(PanelLabel *label)
{
    if (label->isEnabled())
        platform::Platform::get().setWindowPointingHandCursor(this);
}

void WinMain::linkMouseExit(PanelLabel *label)
{
    if (label->isEnabled())
        platform::Platform::get().setWindowArrowCursor(this);
}

// True when the release completes a click on the label.
bool WinMain::linkMouseUp(bool &pressFlag, PanelLabel *label, QPoint pos)
{
    if (!pressFlag)
        return false;
    pressFlag = false;
    // The arrow even though the pointer is still over the label, until it leaves and comes back.
    platform::Platform::get().setWindowArrowCursor(this);
    // Both bounds inclusive: a release on the right or bottom edge still counts.
    return pos.x() >= 0 && pos.x() <= label->width() && pos.y() >= 0 && pos.y() <= label->height();
}

bool WinMain::StaticTextVersion_MouseDown()
{
    OnStxtVersion = true;
    return true;
}

void WinMain::StaticTextVersion_MouseUp(QPoint pos)
{
    if (linkMouseUp(OnStxtVersion, StaticTextVersion(), pos))
        startVersionCheck();
}

void WinMain::StaticTextVersion_MouseEnter()
{
    linkMouseEnter(StaticTextVersion());
}

void WinMain::StaticTextVersion_MouseExit()
{
    linkMouseExit(StaticTextVersion());
}

bool WinMain::StaticTextNomProg_MouseDown()
{
    OnStxtNomProg = true;
    return true;
}

void WinMain::StaticTextNomProg_MouseUp(QPoint pos)
{
    if (!linkMouseUp(OnStxtNomProg, StaticTextNomProg(), pos))
        return;
    platform::Platform &system = platform::Platform::get();
    // Alt as it is now, at the release, not as it was at the press.
    system.openUrl(system.altKey() ? WebSite::mailToAuthor() : WebSite::base());
}

void WinMain::StaticTextNomProg_MouseEnter()
{
    linkMouseEnter(StaticTextNomProg());
}

void WinMain::StaticTextNomProg_MouseExit()
{
    linkMouseExit(StaticTextNomProg());
}

bool WinMain::StaticTextBuild_MouseDown()
{
    OnStxtBuild = true;
    return true;
}

void WinMain::StaticTextBuild_MouseUp(QPoint pos)
{
    if (linkMouseUp(OnStxtBuild, StaticTextBuild(), pos))
        platform::Platform::get().openUrl(WebSite::faqPage());
}

void WinMain::StaticTextBuild_MouseEnter()
{
    linkMouseEnter(StaticTextBuild());
}

void WinMain::StaticTextBuild_MouseExit()
{
    linkMouseExit(StaticTextBuild());
}
