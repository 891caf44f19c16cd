// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/veil/VeilPicture.h"

#include "gui/platform/DesktopWindows.h"
#include "gui/platform/Dialogs.h"
#include "gui/util/Fncts.h"
#include "gui/veil/PictureDecode.h"

void VeilPicture::load(const FileElement &file, bool remember)
{
    if (!Fncts::PasNil_Existe_Alias(file, true) || file.isFolder())
        return;
    // The picture shows when it is ready; a later choice, or the end, drops this one.
    delete m_decode;
    m_decode = new PictureDecode(file.path(), platform::desktop().largestScreenSize(), this);
    connect(m_decode, &PictureDecode::finished, this, [this, file, remember](const LoadedPicture &picture) {
        // Deleted once its signal is over.
        std::exchange(m_decode, nullptr)->deleteLater();
        if (!picture.ok) {
            // The earlier picture and the remembered file stay as they were.
            platform::dialogs().beep();
            emit settled(false);
            return;
        }
        m_image = picture.image;
        emit changed();
        if (remember)
            emit remembered(file);
        emit settled(true);
    });
}

void VeilPicture::remove()
{
    delete m_decode;
    m_image = QImage();
    emit changed();
    emit removed();
}
