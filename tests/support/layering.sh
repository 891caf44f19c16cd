#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The layers hold: the veil knows nothing of the panel or the application object, nor the panel of
# the application object, the platform boundary of no window, pure and shared code include no
# widget header, the code shared with the magnifier none of the program's, no widget is found by
# its name, and the product carries no test double.
set -u
src="$1"; bin="$2"; status=0
if grep -rnE '#include "gui/(app|panel)/' "$src/gui/veil"; then
    echo "the veil includes the panel or the application object"; status=1
fi
if grep -rnE '#include "gui/app/' "$src/gui/panel"; then
    echo "the panel includes the application object"; status=1
fi
if grep -rnE '#include "gui/(app|panel|veil)/' "$src/gui/platform"; then
    echo "the platform boundary includes a window's header"; status=1
fi
# Objects are handed what they need: none looks a widget up by its name. Qt's own internal
# names (qt_...) are how its dialogs expose their parts.
if grep -rnE 'findChild<[^>]*>\(\s*[^)[:space:]]' "$src" | grep -vE 'findChild<[^>]*>\(\s*(QString\(\)|\{\}|Qt::)' \
    | grep -v '"qt_'; then
    echo "a widget is looked up by its object name"; status=1
fi
if grep -rnE '#include "gui/' "$src/core"; then
    echo "pure code includes a gui header"; status=1
fi
if grep -rnE '#include <(QtWidgets/|QWidget|QApplication|QDialog|QLabel|QMenu|QAbstractButton|QToolButton|QSlider|QCheckBox|QMessageBox|QFileDialog|QPushButton|QLayout|QVBoxLayout)' "$src/core" "$src/shared"; then
    echo "pure or shared code includes a widget header"; status=1
fi
if grep -rnE '#include "(core|gui)/' "$src/shared"; then
    echo "the library shared with the magnifier includes the program's own code"; status=1
fi
if nm -C "$bin" | grep -qE 'platform::Fake[A-Z]|veiltest::'; then
    echo "the product binary contains a test double or test support"; status=1
fi
exit $status
