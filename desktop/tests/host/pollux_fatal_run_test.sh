#!/usr/bin/env bash
# The real program whose framework cannot run (no display) ends with status 101 after two
# crash-log entries: the report and a backtrace.
set -euo pipefail
pollux=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'old entry\n' >"$tmp/quillmar-crash.log"

status=0
env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR="$tmp" "$pollux" || status=$?
[ "$status" -eq 101 ] || { echo "exit status $status, expected 101"; exit 1; }

log=$tmp/quillmar-crash.log
head -n 1 "$log" | grep -qx 'old entry' || { echo "previous log lost"; cat "$log"; exit 1; }
sed -n 2p "$log" | grep -Eq '^PANIC: panicked at .*startup\.hpp:[0-9]+:[0-9]+:$' ||
  { echo "bad report line"; cat "$log"; exit 1; }
sed -n 3p "$log" | grep -qx 'error while running the application: "cannot open the display"' ||
  { echo "bad report message"; cat "$log"; exit 1; }
sed -n 4p "$log" | grep -q 'capture_backtrace' || { echo "no backtrace entry"; cat "$log"; exit 1; }
[ "$(grep -c '^PANIC' "$log")" -eq 1 ] || { echo "more than one report"; cat "$log"; exit 1; }
[ "$(tail -c 1 "$log" | od -An -c | tr -d ' ')" = '\n' ] || { echo "no final line feed"; exit 1; }
echo ok
