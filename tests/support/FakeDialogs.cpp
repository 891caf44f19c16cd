// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "FakeDialogs.h"

namespace platform {

int FakeDialogs::alert(const AlertRequest &request)
{
    r.alerts.append(request);
    // The request is already in r.alerts when the hook runs.
    if (r.onAlert)
        r.onAlert(request);
    // Once the scripted answers run out, every alert answers 1.
    return r.alertAnswers.isEmpty() ? 1 : r.alertAnswers.dequeue();
}

QString FakeDialogs::chooseFile(const OpenFileRequest &request)
{
    r.fileRequests.append(request);
    if (r.onChooseFile)
        r.onChooseFile(request);
    return r.fileAnswers.isEmpty() ? QString() : r.fileAnswers.dequeue();
}

// True only on the first call for each text; later calls give false.
bool FakeDialogs::firstTime(const QString &what)
{
    if (r.seenBefore.contains(what))
        return false;
    r.seenBefore.append(what);
    return true;
}

} // namespace platform
