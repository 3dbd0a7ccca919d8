# The steps the session scripts share, sourced by them: start a program in a real window
# chosen by the environment alone (ZORUVU_WINDOW=sdl, ZORUVU_WINDOW_SCALE=2), fail with its
# output, and end it with SIGTERM as a session manager does, requiring it to end by itself
# with exit status 0, having been asked to close its window (WM_CLOSE).
#
# The caller sets `session` (its name, for messages) before sourcing.

# Starts "$@" with its output in $output and its process in $pid.
start_in_real_window() {
  output=$(mktemp)
  trap 'rm -f "$output"' EXIT
  ZORUVU_WINDOW=sdl ZORUVU_WINDOW_SCALE=2 "$@" >"$output" 2>&1 &
  pid=$!
}

fail() {
  echo "$session: $*" >&2
  cat "$output" >&2
  kill -KILL "$pid" 2>/dev/null || true
  exit 1
}

end_with_sigterm() {
  kill -TERM "$pid"
  local status=0
  wait "$pid" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status after SIGTERM"
  grep -q '^asked to close$' "$output" || fail "the program was not asked to close its window"
  cat "$output"
}
