#!/usr/bin/env bash
# Installs what is missing, builds what running needs and starts the desktop application.
# By default: pollux-demo against the loopback demo services (testing/fake-device --demo), which
# end with it. With --real-hosts: pollux against the configured service hosts.
# Further arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

if [ "${1:-}" = "--real-hosts" ]; then
  shift
  bash scripts/build.sh pollux
  exec ./build/bin/pollux "$@"
fi

bash scripts/build.sh pollux-demo
port=$(sed -n 's/^QUILLMAR_DEMO_PORT:[A-Z]*=//p' build/CMakeCache.txt)
exec node scripts/demo/run.mjs ./build/bin/pollux-demo "$port" build/demo-profile "$@"
