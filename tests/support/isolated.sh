#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test in a fresh HOME and XDG_CONFIG_HOME, never the user's own.
set -u
tmp=$(mktemp -d "${TMPDIR:-/tmp}/veilometer-test.XXXXXX")
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_RUNTIME_DIR="$tmp/run"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
"$@"
status=$?
chmod -R u+w "$tmp" 2>/dev/null
rm -rf "$tmp"
exit $status
