#include "gui/update/WebLinks.h"

#include "gui/platform/Platform.h"
#include "gui/update/WebSite.h"

namespace WebLinks {

void openSiteOrMail(bool mail)
{
    platform::Platform::get().openUrl(mail ? WebSite::mailToAuthor() : WebSite::base());
}

void openFaq()
{
    platform::Platform::get().openUrl(WebSite::faqPage());
}

} // namespace WebLinks
