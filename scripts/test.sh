#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite (GUI tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

# Tests reach nothing but loopback: they run in a network namespace of their own with only
# the loopback interface up, where the machine allows one.
isolated() {
  if unshare -n true 2>/dev/null; then
    unshare -n -- bash -c 'ip link set lo up && exec "$@"' isolated "$@"
  else
    "$@"
  fi
}

# A private session bus for the whole run, so nothing a test starts (tray watchers, the
# accessibility bridge) outlives it.
export NO_AT_BRIDGE=1
status=0
isolated dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24 -maxclients 1024" \
  ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600 || status=1
isolated npm test --workspaces --if-present || status=1
exit $status
