#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test suite (GUI tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

status=0
xvfb-run -a -s "-screen 0 1920x1080x24" \
  ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600 || status=1
npm test --workspaces --if-present || status=1
exit $status
