// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the panel's name and build labels open, in the user's browser or mail program; the
// program goes on at once.
namespace WebLinks {
// The author's web site, or with mail a new message to the author.
void openSiteOrMail(bool mail);
void openFaq();
} // namespace WebLinks
