#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Veilometer developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target built in BUILD_DIR/fuzz for FUZZ_SECONDS each, starting from the seeds
# kept in fuzz/corpus/NAME (read only, with the words of fuzz/dict/NAME.dict) and a working
# corpus in BUILD_DIR/corpus/NAME. Prints one
# line per target: "fuzz/NAME: N execs, 0 crashes", or the file that holds the crashing input.
# Exit status 1 when any target found something.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-build-fuzz}"
seconds="${FUZZ_SECONDS:-60}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:symbolize=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:abort_on_error=1:print_stacktrace=1}"

shopt -s nullglob
targets=()
for candidate in "$build"/fuzz/fuzz_*; do
  [ -f "$candidate" ] && [ -x "$candidate" ] && targets+=("$candidate")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/fuzz" >&2
  exit 2
fi

failed=0
for target in "${targets[@]}"; do
  name="$(basename "$target")"
  work="$build/corpus/$name"
  findings="$build/findings/$name"
  log="$build/logs/$name.log"
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  seeds=()
  [ -d "$here/corpus/$name" ] && seeds=("$here/corpus/$name")
  options=()
  [ -f "$here/dict/$name.dict" ] && options=(-dict="$here/dict/$name.dict")
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/" "${options[@]}" "$work" "${seeds[@]}" >"$log" 2>&1
  status=$?
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  crash="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)"
  if [ "$status" -eq 0 ] && [ -z "$crash" ]; then
    echo "fuzz/$name: ${execs:-0} execs, 0 crashes"
  else
    failed=1
    echo "fuzz/$name: ${execs:-?} execs, crash (status $status): ${crash:-see $log}"
    grep -m 5 -E "property broken|ERROR: |runtime error" "$log" | sed 's/^/    /'
  fi
done
exit "$failed"
