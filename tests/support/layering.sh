#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The layers hold: the veil knows nothing of the panel or the application object, nor the panel of
# the application object, the platform boundary of no window, pure and shared code include no
# widget header, the code shared with the magnifier none of the program's, no widget is found by
# its name, and the product carries no test double. In the magnifier, logic/ knows nothing of its
# window nor of widgets, and the screen-capture back-ends know nothing of each other (the PipeWire
# screen cast that two of them build on is theirs to share).
set -u
src="$1"; bin="$2"; loupe="${3:-$src/../loupe}"; status=0
widgets='#include <(QtWidgets/|QWidget|QApplication|QDialog|QLabel|QMenu|QAbstractButton|QToolButton|QSlider|QCheckBox|QMessageBox|QFileDialog|QPushButton|QLayout|QVBoxLayout)'
if grep -rnE '#include "gui/(app|panel)/' "$src/gui/veil"; then
    echo "the veil includes the panel or the application object"; status=1
fi
if grep -rnE '#include "gui/app/' "$src/gui/panel"; then
    echo "the panel includes the application object"; status=1
fi
if grep -rnE '#include "gui/(app|panel|veil)/' "$src/gui/platform"; then
    echo "the platform boundary includes a window's header"; status=1
fi
# The program sees the platform's roles and services; which implementation serves a role is the
# loader's business alone.
impl='#include "gui/platform/(qt|x11|sway|linux)/'
if grep -rnE "$impl" "$src" --include=*.h --include=*.cpp | grep -vE "^$src/gui/platform/(qt|x11|sway|linux|services)/|^$src/gui/platform/PlatformLoader.cpp:"; then
    echo "a platform implementation is included outside the platform's loader"; status=1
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
if grep -rnE "$widgets" "$src/core" "$src/shared"; then
    echo "pure or shared code includes a widget header"; status=1
fi
if grep -rnE '#include "(core|gui)/' "$src/shared"; then
    echo "the library shared with the magnifier includes the program's own code"; status=1
fi
if grep -rnE '#include "(window|gui)/' "$loupe/logic"; then
    echo "the magnifier's logic includes window code"; status=1
fi
if grep -rnE "$widgets" "$loupe/logic"; then
    echo "the magnifier's logic includes a widget header"; status=1
fi
backends="wayland kwin gnome portal"
for backend in $backends pipewire; do
    for other in $backends; do
        [ "$other" = "$backend" ] && continue
        if grep -rnE "#include \"window/$other/" "$loupe/window/$backend"; then
            echo "the magnifier's $backend capture includes the $other one's code"; status=1
        fi
    done
done
if nm -C "$bin" | grep -qE 'platform::Fake[A-Z]|veiltest::'; then
    echo "the product binary contains a test double or test support"; status=1
fi
exit $status
