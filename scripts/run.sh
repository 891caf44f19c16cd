#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the built program. On a desktop (DISPLAY set) it simply starts it. Without a display it
# starts a private Xvfb with openbox, lets the program come up, draws one sample measurement on
# the veil, saves a screenshot of the screen to BUILD_DIR/screenshot.png and quits the program
# the way a user would (Ctrl+Q), checking that it ends with status 0.
# The program keeps using the user's own settings file in both cases.
set -euo pipefail

build_dir=${1:-build}
bin="$build_dir/veilometer"
if [ ! -x "$bin" ]; then
  echo "run.sh: no program at $bin; build it first (make build)" >&2
  exit 1
fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$bin"
fi

for tool in Xvfb openbox xdotool xprop xwininfo import; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is needed without a display (make deps)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/veilometer-run.XXXXXX")
xvfb_pid="" wm_pid="" app_pid=""

stop_pid() {  # stop_pid PID: TERM, then KILL after 3 s; only processes started here
  local pid=$1 i
  [ -n "$pid" ] || return 0
  kill -0 "$pid" 2>/dev/null || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for i in $(seq 30); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

cleanup() {
  stop_pid "$app_pid"
  stop_pid "$wm_pid"
  stop_pid "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "run.sh: $*" >&2
  for log in app openbox xvfb; do
    if [ -s "$work/$log.log" ]; then
      echo "--- $log output ---" >&2
      cat "$work/$log.log" >&2
    fi
  done
  exit 1
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# wait_until SECONDS COMMAND...: runs COMMAND every 0.1 s until it succeeds or time is up.
wait_until() {
  local deadline=$(( $(now_ms) + $1 * 1000 ))
  shift
  until "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# A free display number, chosen by the server itself.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_known() { grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null && kill -0 "$xvfb_pid" 2>/dev/null; }
wait_until 15 display_known || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 15 wm_ready || fail "openbox did not start"

"$bin" >"$work/app.log" 2>&1 &
app_pid=$!

# The program's windows: the panel is titled "Veilometer"; the veil has an empty title; the
# first-start note is a dialog.
window_kind() {
  local w=$1 props
  props=$(xprop -id "$w" -notype WM_NAME _NET_WM_WINDOW_TYPE _NET_WM_STATE 2>/dev/null) || return 0
  if grep -Eq '_NET_WM_WINDOW_TYPE_DIALOG|_NET_WM_STATE_MODAL' <<<"$props"; then
    echo dialog
  elif grep -q '^WM_NAME = "Veilometer"$' <<<"$props"; then
    echo panel
  elif grep -Eq '^WM_NAME = ("")? *$' <<<"$props"; then
    echo veil
  fi
}
found=""
find_window() {  # find_window KIND: sets found to the first visible window of that kind
  local w
  kill -0 "$app_pid" 2>/dev/null || fail "the program ended early"
  for w in $(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null); do
    if [ "$(window_kind "$w")" = "$1" ]; then
      found=$w
      return 0
    fi
  done
  return 1
}

wait_until 20 find_window panel || fail "the panel did not show"
panel=$found
wait_until 10 find_window veil || fail "the veil did not show"
veil=$found

# First start: the introductory note comes up after the panel, then (no compositor on a virtual
# display) the note that the veil cannot be translucent; Return presses each one's "Ok".
note_gone() { ! xwininfo -id "$note" 2>/dev/null | grep -q IsViewable; }
for _ in 1 2 3; do
  wait_until 2 find_window dialog || break
  note=$found
  xdotool windowactivate --sync "$note" >/dev/null 2>&1 || true
  xdotool key Return
  wait_until 5 note_gone || fail "a start-up note did not close"
done
sleep 0.3

# A sample measurement: a drag inside the veil's content area.
geometry() {  # geometry WINDOW: prints "x y width height" of the client area
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                            /^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print x, y, w, h}'
}
read -r vx vy vw vh < <(geometry "$veil")
if [ "$vw" -ge 440 ] && [ "$vh" -ge 350 ]; then
  x0=200 y0=200 x1=420 y1=330
else
  x0=$(( vw / 5 )) y0=$(( vh / 5 )) x1=$(( vw * 3 / 5 )) y1=$(( vh * 3 / 5 ))
fi
xdotool mousemove $(( vx + x0 )) $(( vy + y0 )) mousedown 1
steps=10
for i in $(seq $steps); do
  xdotool mousemove $(( vx + x0 + (x1 - x0) * i / steps )) $(( vy + y0 + (y1 - y0) * i / steps ))
  sleep 0.03
done
xdotool mouseup 1
sleep 0.5

screenshot="$(cd "$build_dir" && pwd)/screenshot.png"
import -window root "$screenshot" || fail "could not take the screenshot"

# Quit as a user does: Ctrl+Q in the focused panel.
xdotool windowactivate --sync "$panel" >/dev/null 2>&1 || true
xdotool key ctrl+q
app_ended() { ! kill -0 "$app_pid" 2>/dev/null; }
wait_until 10 app_ended || fail "the program did not quit on Ctrl+Q"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"

echo "Screenshot: $screenshot"
