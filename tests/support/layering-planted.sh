#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The layering check catches each kind of crossing: a copy of the sources gets one planted include
# at a time, and the check must fail on it with its own message (and pass on the clean copy).
set -u
here="$(cd "$(dirname "$0")" && pwd)"
src="$1"; loupe="$2"; status=0
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
cp -r "$src" "$work/src"; cp -r "$loupe" "$work/loupe"
check() { "$here/layering.sh" "$work/src" /dev/null "$work/loupe" 2>/dev/null; }
if ! out="$(check)"; then
    echo "the clean copy fails:"; echo "$out"; exit 1
fi
# file to plant in | include line | the message expected
while IFS='|' read -r file line message; do
    [ -z "$file" ] && continue
    target="$work/$file"
    cp "$target" "$target.orig"
    printf '%s\n' "$line" >> "$target"
    out="$(check)"; code=$?
    if [ $code -eq 0 ] || ! grep -qF "$message" <<<"$out"; then
        echo "not caught: $line in $file (expected \"$message\")"; status=1
    fi
    mv "$target.orig" "$target"
done <<'PLANTS'
loupe/logic/Zoom.cpp|#include "window/LoupeWindow.h"|the magnifier's logic includes window code
loupe/logic/Zoom.h|#include <QWidget>|the magnifier's logic includes a widget header
loupe/window/kwin/KWinScreenShot.cpp|#include "window/gnome/MutterScreenCast.h"|the magnifier's kwin capture includes the gnome one's code
loupe/window/pipewire/PipeWireStream.cpp|#include "window/portal/PortalScreenCast.h"|the magnifier's pipewire capture includes the portal one's code
src/gui/veil/ShapeTool.cpp|#include "gui/panel/WinMain.h"|the veil includes the panel
src/gui/veil/ShapeTool.cpp|#include "gui/platform/x11/X11Window.h"|a platform implementation is included outside
src/gui/platform/System.h|#include "gui/veil/WinTransp.h"|the platform boundary includes a window's header
src/core/veil/Measurement.cpp|#include "gui/veil/ShapeTool.h"|pure code includes a gui header
src/shared/RegularFile.cpp|#include "core/veil/Measurement.h"|the library shared with the magnifier includes
PLANTS
exit $status
