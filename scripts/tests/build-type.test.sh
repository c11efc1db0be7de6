#!/usr/bin/env bash
# scripts/build.sh leaves an existing build's type alone unless BUILD_TYPE asks for one.
# A stand-in cmake records the arguments of every call.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/repo/scripts" "$work/repo/build" "$work/bin"
cp "$here/../build.sh" "$work/repo/scripts/"
printf 'CMAKE_BUILD_TYPE:STRING=Release\n' >"$work/repo/build/CMakeCache.txt"
cat >"$work/bin/cmake" <<STUB
#!/usr/bin/env bash
printf '%s\n' "\$*" >>"$work/calls"
STUB
chmod +x "$work/bin/cmake"

configure_call() {
  : >"$work/calls"
  env PATH="$work/bin:$PATH" "$@" bash "$work/repo/scripts/build.sh"
  head -n 1 "$work/calls"
}

failed=0
check() {  # name, configure call, expected pattern, wanted (yes/no)
  if grep -q -- "$3" <<<"$2"; then found=yes; else found=no; fi
  if [[ $found != "$4" ]]; then
    echo "FAIL: $1: '$2'"
    failed=1
  fi
}

check "kept without BUILD_TYPE" "$(configure_call env -u BUILD_TYPE)" "CMAKE_BUILD_TYPE" no
check "asked with BUILD_TYPE" "$(configure_call env BUILD_TYPE=Debug)" "-DCMAKE_BUILD_TYPE=Debug" yes
exit $failed
