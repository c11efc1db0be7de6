#!/bin/bash
# The real pollux on a private session bus with a test tray watcher: the tray item shows its
# id, title and menu, and choosing "退出" ends the program with status 0.
set -euo pipefail
pollux=$1 watcher=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CACHE_HOME=$work/cache WEBKIT_DISABLE_COMPOSITING_MODE=1 NO_AT_BRIDGE=1

dbus-run-session -- bash -c '
  "$1" 退出 > "$2/watcher.out" &
  for _ in $(seq 200); do grep -q ready "$2/watcher.out" && break; sleep 0.05; done
  status=0
  "$3" || status=$?
  echo "exit $status" >> "$2/watcher.out"
' _ "$watcher" "$work" "$pollux"

cat "$work/watcher.out"
expected=$'ready\nid main-tray\ntitle Pilot Deck\nitem 显示主窗口\nitem 退出\nexit 0'
if [ "$(cat "$work/watcher.out")" != "$expected" ]; then
  echo "unexpected watcher output" >&2
  exit 1
fi
