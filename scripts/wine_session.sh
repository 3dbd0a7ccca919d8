#!/usr/bin/env bash
# Runs a command inside a private Wine session and removes the session afterwards:
#   bash scripts/wine_session.sh [--dir DIR] COMMAND [ARGS...]
# The session is an X server of its own (scripts/with_virtual_display.sh) and a
# fresh Wine prefix in DIR (a new temporary folder without --dir; DIR is emptied first and
# removed at the end) whose programs run in one virtual desktop, so that exclusive display
# modes change the desktop and nothing else. The command sees DISPLAY and WINEPREFIX; the
# prefix is made once for the whole command. Exits with the command's exit code.
set -euo pipefail

session=""
if [ "${1:-}" = "--dir" ]; then
  [ $# -ge 2 ] || { echo "usage: $0 [--dir DIR] COMMAND [ARGS...]" >&2; exit 2; }
  session=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--dir DIR] COMMAND [ARGS...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)

# First on an X server of its own (one screen as large as the virtual desktop), then, in
# that server, the Wine prefix and the command.
if [ "${ZORUVU_WINE_SESSION_X:-}" != "$$" ]; then
  [ -n "$session" ] && set -- --dir "$session" "$@"
  ZORUVU_XVFB_SCREEN=1024x768x24 exec bash "$here/with_virtual_display.sh" \
    bash -c 'ZORUVU_WINE_SESSION_X=$$ exec bash "$0" "$@"' "$here/wine_session.sh" "$@"
fi
unset ZORUVU_WINE_SESSION_X
for tool in wine wineboot wineserver winepath; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed (scripts/deps.sh)" >&2; exit 1; }
done

if [ -n "$session" ]; then
  rm -rf "$session"
  mkdir -p "$session"
  session=$(cd "$session" && pwd)
else
  session=$(mktemp -d "${TMPDIR:-/tmp}/zoruvu-wine.XXXXXX")
fi

end_session() {
  if [ -d "$session/prefix" ]; then
    WINEPREFIX="$session/prefix" timeout 30 wineserver -k 2>/dev/null || true
  fi
  rm -rf "$session"
}
trap end_session EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# No debug output, no installers for the .NET and HTML engines, no desktop menu entries.
export WINEPREFIX="$session/prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
echo "Wine session: display $DISPLAY, prefix $WINEPREFIX"
start=$(date +%s)
# Making a prefix takes some seconds; one that hangs (a dialog nobody answers) is stopped.
if ! timeout 180 wineboot -i >"$session/wineboot.log" 2>&1; then
  tail -n 20 "$session/wineboot.log" >&2
  echo "wineboot failed or took more than 180 s" >&2
  exit 1
fi
# Every program in one virtual desktop; Direct3D's GDI renderer, so that DirectDraw's
# surfaces are plain memory on every X server.
cat >"$session/session.reg" <<'REG'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\Explorer]
"Desktop"="Default"

[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]
"Default"="1024x768"

[HKEY_CURRENT_USER\Software\Wine\Direct3D]
"renderer"="gdi"
REG
timeout 60 wine regedit /S "$(winepath -w "$session/session.reg")" >/dev/null 2>&1
# The desktop setting takes effect in a new server; this one stays for the whole session
# instead of one per program. Its output goes to the session's log, so that nothing the
# session leaves running holds the caller's terminal or pipe.
timeout 30 wineserver -k || true
timeout 30 wineserver -w || true
wineserver -p >"$session/wineserver.log" 2>&1
echo "Wine prefix ready in $(($(date +%s) - start)) s"

set +e
"$@"
status=$?
set -e
exit "$status"
