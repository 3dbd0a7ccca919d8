#!/usr/bin/env bash
# Runs an example as a program ported without source changes would run: a real window
# chosen by the environment alone (ZORUVU_WINDOW=sdl, ZORUVU_WINDOW_SCALE=2), on the X
# server of the caller (scripts/with_virtual_display.sh). It checks, from the X server, that
# the window is on the screen at twice the display's size, then asks the program to end with
# SIGTERM as a session manager does, and requires the program to end by itself, with exit
# status 0, having been asked to close its window (WM_CLOSE).
#
#   real_window_session.sh program "window title" width height [program arguments]
set -euo pipefail
program=$1 title=$2 width=$3 height=$4
shift 4
session=real_window_session
source "$(dirname "$0")/session_steps.sh"
start_in_real_window "$program" "$@"
for _ in $(seq 1 200); do
  grep -q '^ready$' "$output" && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before it was ready"
  sleep 0.05
done
grep -q '^ready$' "$output" || fail "the program never got ready"
geometry=$(xwininfo -name "$title" 2>/dev/null) || fail "no window \"$title\" on the screen"
shown_width=$(sed -n 's/^ *Width: *//p' <<<"$geometry")
shown_height=$(sed -n 's/^ *Height: *//p' <<<"$geometry")
[ "$shown_width" = "$width" ] && [ "$shown_height" = "$height" ] ||
  fail "the window is ${shown_width}x${shown_height} on the screen, not ${width}x${height}"
end_with_sigterm
