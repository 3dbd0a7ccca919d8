#!/usr/bin/env bash
# Runs a command on a virtual X server of its own: Xvfb on a display it finds free, with one
# 1920 x 1080 screen at 24 bits (ZORUVU_XVFB_SCREEN sets another), stopped when the command
# ends. The command's exit status is the result. Used by the test command for the real-window
# tests and the Wine session (scripts/wine_session.sh), and by the window benchmark
# (scripts/deps.sh installs Xvfb with the test packages).
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: $0 command [arguments]" >&2
  exit 2
fi
if ! command -v Xvfb >/dev/null; then
  echo "$0: Xvfb is not installed (apt-get install xvfb)" >&2
  exit 1
fi
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${ZORUVU_XVFB_SCREEN:-1920x1080x24}" -nolisten tcp -noreset \
  3>"$display_file" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$display_file"' EXIT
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
DISPLAY=":$number" "$@"
