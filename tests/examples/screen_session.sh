#!/usr/bin/env bash
# Runs a DirectDraw program of the era as a port that changed none of its source runs: in a
# real window chosen by the environment alone (ZORUVU_WINDOW=sdl, ZORUVU_WINDOW_SCALE=2), on
# the X server of the caller (scripts/with_virtual_display.sh). It waits until the X server's
# screen shows what the program draws (x_screen_check reads the window's pixels from the
# screen and checks them), then asks the program to end with SIGTERM as a session manager
# does, and requires it to end by itself, with exit status 0, having been asked to close its
# window (WM_CLOSE).
#
#   screen_session.sh x_screen_check shot.bmp "window title" width height \
#     "x,y,r,g,b;..." "x0,y0,x1,y1 or empty" program [program arguments]
#
# shot.bmp keeps the last picture read, for a look when the check fails.
set -euo pipefail
screen_check=$1 shot=$2 title=$3 width=$4 height=$5 pixels=$6 white_in=$7
shift 7
session=screen_session
source "$(dirname "$0")/session_steps.sh"
start_in_real_window "$@"
verdict=
shown=false
for _ in $(seq 1 150); do
  kill -0 "$pid" 2>/dev/null || fail "the program ended before the screen showed its picture"
  if verdict=$("$screen_check" "$title" "$width" "$height" "$pixels" "$white_in" "$shot" 2>&1); then
    shown=true
    break
  fi
  sleep 0.1
done
$shown || fail "the screen does not show the program's picture: $verdict"
end_with_sigterm
