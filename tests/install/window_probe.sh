# Run inside a virtual X server: window_probe.sh TITLE COMMAND... starts the
# command, waits for its window titled TITLE and prints the window's class,
# its icon property and the program's current folder; then ends the program.
title=$1
shift
"$@" &
pid=$!
window=
for _ in $(seq 150); do
  window=$(xwininfo -root -tree | grep -F "\"$title\": (" | awk '{print $1; exit}')
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "the program ended without a window" >&2; exit 1; }
  sleep 0.2
done
if [ -z "$window" ]; then
  echo "no window \"$title\" within 30 s" >&2
  kill "$pid"
  exit 1
fi
xprop -id "$window" WM_CLASS
xprop -id "$window" _NET_WM_ICON | head -n 1
echo "cwd: $(readlink "/proc/$pid/cwd")"
kill "$pid"
wait "$pid" 2>/dev/null
exit 0
