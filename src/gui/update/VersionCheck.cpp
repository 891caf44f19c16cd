// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/update/VersionCheck.h"

#include "gui/platform/HttpClient.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/Network.h"
#include "core/text/Localisation.h"
#include "core/update/VersionFile.h"
#include "gui/update/WebSite.h"
#include "gui/util/Fncts.h"

VersionCheck::VersionCheck(QObject *parent) : QObject(parent) {}

void VersionCheck::start()
{
    // Made at the first check, so that a start-up without one loads no network code.
    if (!m_socket) {
        // The client is a child of this object and is made once, so later starts reuse it and the
        // signals are connected only once.
        m_socket = platform::network().makeHttpClient(this);
        m_socket->setObjectName(QStringLiteral("Socket_Ver_MaJ"));
        connect(m_socket, &platform::HttpClient::pageReceived, this, &VersionCheck::Socket_Ver_MaJ_PageReceived);
        connect(m_socket, &platform::HttpClient::error, this, &VersionCheck::Socket_Ver_MaJ_Error);
    }
    // Each start sends a request; the answer comes later through one of the two slots below.
    m_socket->get(WebSite::versionFile());
}

void VersionCheck::Socket_Ver_MaJ_PageReceived(const QUrl &url, int, const QByteArray &content)
{
    // With AlertVerAjour false, every answer and error is dropped without a word.
    if (!AlertVerAjour)
        return;
    using namespace Localisation;
    // The report gives the outcome, the text to show and whether to beep.
    const VersionFile::Report report = VersionFile::reportReply(VersionFile::parse(content));
    if (report.beep)
        platform::dialogs().beep();
    switch (report.outcome) {
    case VersionFile::Outcome::NewVersion: {
        // pressed is compared to the position of the button: 1 for Btn_SiteWeb, 3 for
        // Btn_Historic.
        const qint16 pressed =
            Fncts::MyDialogBox(Txt_Ver_Nouv(), report.explanation, Btn_SiteWeb(), Btn_Fermer(), Btn_Historic(), 0);
        if (pressed == 1) {
            // The form test let through only lines that begin with "http://" or "https://"; the
            // parsed address must say the same.
            const QUrl download(report.downloadAddress, QUrl::StrictMode);
            const QString scheme = download.scheme();
            if (download.isValid() && (scheme == u"http" || scheme == u"https"))
                platform::network().openUrl(download);
        } else if (pressed == 3) {
            // url is the address the version file came from.
            platform::network().openUrl(url);
        }
        break;
    }
    case VersionFile::Outcome::UpToDate:
        if (Fncts::MyDialogBox(Txt_Ver_a_jour(), report.explanation, Btn_Ok(), Btn_Historic(), QString(), 0) == 2)
            platform::network().openUrl(url);
        break;
    case VersionFile::Outcome::CannotCheck:
        Fncts::MyDialogBox(Txt_Ver_MaJ_impo(), QString(), Btn_Ok(), QString(), QString(), 1);
        break;
    }
}

void VersionCheck::Socket_Ver_MaJ_Error(int code)
{
    if (!AlertVerAjour)
        return;
    // The report is built from the error code; its explanation is shown under the same title as a
    // failed check.
    const VersionFile::Report report = VersionFile::reportConnectionError(code);
    if (report.beep)
        platform::dialogs().beep();
    Fncts::MyDialogBox(Localisation::Txt_Ver_MaJ_impo(), report.explanation, Localisation::Btn_Ok(), QString(),
                       QString(), 1);
}
