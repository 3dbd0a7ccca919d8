#!/usr/bin/env bash
# Runs a command on a virtual X server of its own: Xvfb on a display it finds free, with one
# 1920 x 1080 screen at 24 bits (ZORUVU_XVFB_SCREEN sets another), stopped when the command
# ends. The command's exit status is the result. Used by the test command for the real-window
# tests and the Wine session (scripts/wine_session.sh), and by the window benchmark
# (scripts/deps.sh installs Xvfb with the test packages).
#
#   with_virtual_display.sh [--window-manager NAME] command [arguments]
#
# --window-manager starts that window manager (openbox, say) on the server and waits until
# it has taken the screen before the command starts (xprop, from x11-utils, tells); without it no window manager runs, as
# on a kiosk: nothing then places, sizes or focuses windows but the programs themselves.
set -euo pipefail
window_manager=
if [ "${1:-}" = --window-manager ]; then
  window_manager=${2:?"--window-manager needs a name"}
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--window-manager NAME] command [arguments]" >&2
  exit 2
fi
if ! command -v Xvfb >/dev/null; then
  echo "$0: Xvfb is not installed (apt-get install xvfb)" >&2
  exit 1
fi
if [ -n "$window_manager" ] && ! command -v "$window_manager" >/dev/null; then
  echo "$0: the window manager $window_manager is not installed (apt-get install $window_manager)" >&2
  exit 1
fi
display_file=$(mktemp)
manager=
Xvfb -displayfd 3 -screen 0 "${ZORUVU_XVFB_SCREEN:-1920x1080x24}" -nolisten tcp -noreset \
  3>"$display_file" >/dev/null 2>&1 &
server=$!
stop() {
  if [ -n "$manager" ]; then kill "$manager" 2>/dev/null; wait "$manager" 2>/dev/null; fi
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -f "$display_file"
}
trap stop EXIT
# Xvfb writes the display number it took once it accepts clients.
for _ in $(seq 1 200); do
  [ -s "$display_file" ] && break
  kill -0 "$server" 2>/dev/null || { echo "$0: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
number=$(tr -dc '0-9' <"$display_file")
if [ -z "$number" ]; then
  echo "$0: Xvfb gave no display number" >&2
  exit 1
fi
export DISPLAY=":$number"
if [ -n "$window_manager" ]; then
  # A window manager that follows the conventions (ICCCM) owns the WM_S0 selection once it
  # manages the screen; the command starts after that, or fails when it never comes.
  "$window_manager" >/dev/null 2>&1 &
  manager=$!
  for _ in $(seq 1 200); do
    xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    kill -0 "$manager" 2>/dev/null || { echo "$0: $window_manager did not start" >&2; exit 1; }
    sleep 0.05
  done
  if ! xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
    echo "$0: $window_manager did not take the screen" >&2
    exit 1
  fi
fi
"$@"
