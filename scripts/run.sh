#!/usr/bin/env bash
# Sets up, builds and starts zumarotrackferry; arguments go to the program.
# Without a display, it runs under a virtual X server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
BUILD_TARGETS="zumarotrackferry trackferry listwright" "$root/scripts/build.sh"
program="$build/bin/zumarotrackferry"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  exec xvfb-run -a "$program" "$@"
fi
exec "$program" "$@"
