// SPDX-FileCopyrightText: 2026 The Veilometer developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/platform/Dialogs.h"

class QFileDialog;
class QWidget;

namespace platform {

// Qt's own open-file dialog for a request; where the request asks for it, files that can be run
// show under the first filter whatever their name (programs rarely have an extension here).
// Only Qt's dialog takes the filter model that does it: a desktop's dialog would hide them.
QFileDialog *makeFileChooser(const OpenFileRequest &request, QWidget *parent = nullptr);

// Runs that dialog modally: the chosen file, empty when cancelled.
QString runFileChooser(const OpenFileRequest &request);

} // namespace platform
