// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/update/WebLinks.h"

#include "gui/platform/Network.h"
#include "gui/update/WebSite.h"

namespace WebLinks {

void openSiteOrMail(bool mail) { platform::network().openUrl(mail ? WebSite::mailToAuthor() : WebSite::base()); }

void openFaq() { platform::network().openUrl(WebSite::faqPage()); }

} // namespace WebLinks
