#!/usr/bin/env bash
# Installs every system and npm package the build and the tests need (idempotent).
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev libayatana-appindicator3-dev libnotify-dev
  libboost-dev libboost-stacktrace-dev libcurl4-openssl-dev nlohmann-json3-dev
  libbrotli-dev libsodium-dev zlib1g-dev libarchive-dev libicu-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libegl-mesa0 libgl1-mesa-dri webkit2gtk-driver
  xvfb xauth dbus dbus-x11 imagemagick minisign iproute2 ca-certificates openssl xdotool xclip x11-utils
  chromium fonts-wqy-microhei nodejs npm
)

# One query for all: a second run of the run command stays quick.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${APT_PACKAGES[@]}" 2>/dev/null \
  | awk '/ install ok installed$/ { print $1 }' || true)
missing=()
for p in "${APT_PACKAGES[@]}"; do
  grep -qx -- "$p" <<<"$installed" || missing+=("$p")
done
# nodejs/npm may come from outside Debian on some images: accept any working node >= 20.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs}"); missing=("${missing[@]/npm}")
fi
missing=($(printf '%s\n' "${missing[@]}" | grep -v '^$' || true))
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The web interface's build tools need Node.js 20.19 or newer.
node -e 'const [a,b]=process.versions.node.split(".").map(Number); process.exit(a>20||(a===20&&b>=19)?0:1)' \
  || { echo "Node.js 20.19 or newer is needed (found $(node --version))" >&2; exit 1; }

# npm workspaces: UI, page library, fake device and script tests share one lockfile.
if [ -f package.json ]; then
  if [ ! -d node_modules ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund
  fi
fi
