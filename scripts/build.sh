#!/usr/bin/env bash
# Configures and builds the given targets, or everything (the web interface is built by the
# CMake build). Usage: build.sh [target...]
set -euo pipefail
cd "$(dirname "$0")/.."
# BUILD_TYPE picks a build type; without it a build folder keeps the one it has (a change
# rebuilds everything), and a new one gets the project's default.
cmake -S . -B build -G Ninja ${BUILD_TYPE:+-DCMAKE_BUILD_TYPE="$BUILD_TYPE"} >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j "$(nproc)" "${targets[@]}"
