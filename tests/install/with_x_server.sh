#!/usr/bin/env bash
# with_x_server.sh COMMAND...: runs COMMAND with DISPLAY set to a virtual X
# server of its own and stops the server afterwards. The server takes the
# first free display number itself, so runs side by side never collide, and
# accepts every local client, so COMMAND may switch to another user.
set -euo pipefail
folder=$(mktemp -d)
mkfifo "$folder/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -ac -nolisten tcp 3>"$folder/display" 2>"$folder/log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$folder"' EXIT
if ! read -r -t 30 number <"$folder/display"; then
  echo "with_x_server: Xvfb did not start: $(cat "$folder/log")" >&2
  exit 1
fi
status=0
DISPLAY=:$number "$@" || status=$?
exit "$status"
