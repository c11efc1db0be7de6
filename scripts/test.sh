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
failed=()
isolated dbus-run-session -- xvfb-run -a -s "-screen 0 1920x1080x24 -maxclients 1024" \
  ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600 || failed+=("ctest")
for workspace in $(node -p "require('./package.json').workspaces.join(' ')"); do
  if node -e "process.exit(require('./$workspace/package.json').scripts?.test ? 0 : 1)"; then
    isolated npm test -w "$workspace" || failed+=("$workspace")
  fi
done

# The log's tail is often all that survives a CI run, so the verdict names what failed.
if ((${#failed[@]})); then
  echo "FAILED: ${failed[*]}"
  if [[ " ${failed[*]} " == *" ctest "* && -f build/Testing/Temporary/LastTestsFailed.log ]]; then
    echo "failed CTest tests:"; sed 's/^/  /' build/Testing/Temporary/LastTestsFailed.log
  fi
  exit 1
fi
echo "all test suites passed"
