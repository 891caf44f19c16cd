// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/WinTransp.h"

#include "gui/platform/DesktopWindows.h"
#include "gui/platform/Dialogs.h"
#include "gui/util/Fncts.h"
#include "gui/veil/PictureDecode.h"

void WinTransp::AjouImgDeFond(const FileElement &file, bool remember)
{
    if (!Fncts::PasNil_Existe_Alias(file, true) || file.isFolder())
        return;
    // The picture shows when it is ready; a later choice, or the end, drops this one.
    delete m_pictureDecode;
    m_pictureDecode = new PictureDecode(file.path(), platform::desktop().largestScreenSize(), this);
    connect(m_pictureDecode, &PictureDecode::finished, this, [this, file, remember](const LoadedPicture &picture) {
        // Deleted once its signal is over.
        std::exchange(m_pictureDecode, nullptr)->deleteLater();
        if (!picture.ok) {
            // The earlier picture and the remembered file stay as they were.
            platform::dialogs().beep();
            emit pictureSettled(false);
            return;
        }
        m_backdrop = picture.image;
        update();
        if (remember)
            emit pictureChanged(file);
        emit pictureSettled(true);
    });
}

bool WinTransp::pictureLoading() const
{
    return !m_pictureDecode.isNull();
}

void WinTransp::EffImgDeFond()
{
    delete m_pictureDecode;
    m_backdrop = QImage();
    update();
    emit pictureRemoved();
}
