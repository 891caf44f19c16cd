// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/WinTransp.h"

#include "gui/platform/DesktopWindows.h"
#include "gui/platform/Dialogs.h"
#include "gui/util/Fncts.h"
#include "gui/veil/PictureLoader.h"
#include "core/veil/VeilPainter.h"

void WinTransp::AjouImgDeFond(const FileElement &file, bool remember)
{
    if (!Fncts::PasNil_Existe_Alias(file, true) || file.isFolder())
        return;
    const LoadedPicture picture = loadPicture(file.path(), platform::desktop().largestScreenSize());
    if (!picture.ok) {
        // The earlier picture and the remembered file stay as they were.
        platform::dialogs().beep();
        return;
    }
    m_backdrop = Veil::prepareBackdrop(picture.image);
    update();
    if (remember)
        emit pictureChanged(file);
}

void WinTransp::EffImgDeFond()
{
    m_backdrop = QImage();
    update();
    emit pictureRemoved();
}
