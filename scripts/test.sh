#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite through CTest.
# TRACKFERRY_SANITIZE=1 builds into build-asan/ with AddressSanitizer and UBSan.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${TRACKFERRY_SANITIZE:-0}" = 1 ]; then
  export BUILD_DIR=${BUILD_DIR:-$root/build-asan}
  "$root/scripts/build.sh" -DTRACKFERRY_SANITIZE=ON
else
  export BUILD_DIR=${BUILD_DIR:-$root/build}
  "$root/scripts/build.sh"
fi
cd "$BUILD_DIR"
ctest --output-on-failure --no-tests=error -j "$(nproc)"
