#!/usr/bin/env bash
# Configures and builds everything (the web interface is built by the CMake build).
set -euo pipefail
cd "$(dirname "$0")/.."
# BUILD_TYPE picks a build type; without it a build folder keeps the one it has (a change
# rebuilds everything), and a new one gets the project's default.
cmake -S . -B build -G Ninja ${BUILD_TYPE:+-DCMAKE_BUILD_TYPE="$BUILD_TYPE"} >/dev/null
cmake --build build -j "$(nproc)"
