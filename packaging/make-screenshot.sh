#!/usr/bin/env bash
# Makes the AppStream screenshots, data/desktop/screenshot-main-window.png and
# screenshot-large-window.png, from the built program: a few tagged MP3 files in
# a music folder, a playlist of them opened on the command line, the first entry
# clicked, the window grabbed under a virtual X server, once at its smallest
# size and once at the size a settings file of its own gives it. Run it as root after ./scripts/build.sh (the music
# folder is laid out as /home/anna/Music in a mount namespace of its own, so
# the paths look like a user's); needs xvfb-run, xwininfo, xdotool, lame and
# ImageMagick's import (apt-get install xdotool imagemagick).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${BUILD_DIR:-$root/build}/bin/zumarotrackferry
screenshots=$root/data/desktop
for tool in Xvfb xwininfo xdotool lame import unshare; do
  command -v "$tool" >/dev/null || { echo "make-screenshot: needs $tool" >&2; exit 1; }
done
[ -x "$program" ] || { echo "make-screenshot: build the program first (./scripts/build.sh)" >&2; exit 1; }

if [ "${1:-}" != --inside ]; then
  exec unshare --mount --propagation private "$0" --inside
fi

# Inside the mount namespace: /home is a fresh, private folder.
mount -t tmpfs none /home
music=/home/anna/Music
track() {  # artist album number title seconds
  local folder="$music/$1/$2"
  mkdir -p "$folder"
  head -c $(($5 * 44100 * 4)) /dev/zero |
    lame --quiet -r -s 44.1 --bitwidth 16 -b 192 --ta "$1" --tl "$2" --tn "$3" --tt "$4" --ty 2024 --tg Pop \
      - "$folder/$(printf %02d "$3") - $4.mp3"
  echo "$1/$2/$(printf %02d "$3") - $4.mp3" >>"$music/Road Trip.m3u"
}
mkdir -p "$music"
echo '#EXTM3U' >"$music/Road Trip.m3u"
track "The Harbour Lights" "Night Crossing" 1 "Cast Off" 214
track "The Harbour Lights" "Night Crossing" 2 "Lanterns on the Water" 247
track "The Harbour Lights" "Night Crossing" 3 "Deck Chairs" 198
track "The Harbour Lights" "Night Crossing" 4 "Fog Horn Serenade" 263
track "Mara Quill" "Paper Maps" 1 "North by Ear" 231
track "Mara Quill" "Paper Maps" 2 "Small Hours" 205
track "Mara Quill" "Paper Maps" 3 "Compass Rose" 276
track "Mara Quill" "Paper Maps" 4 "Letters Home" 219

# grab.sh OUTPUT [WIDTH HEIGHT]: the window at its smallest size, or at the
# size it restores from the settings it finds in a configuration folder of its own.
cat >/home/grab.sh <<GRAB
export XDG_CONFIG_HOME=\$(mktemp -d)
if [ -n "\${2:-}" ]; then
  mkdir -p "\$XDG_CONFIG_HOME/Zumaro"
  { echo '[Zumaro]'; for value in Left=0 Top=0 "Width=\$2" "Height=\$3"; do echo "Trackferry\\\\Window\\\\\$value"; done; } \\
    >"\$XDG_CONFIG_HOME/Zumaro/Trackferry.conf"
fi
"$program" "$music/Road Trip.m3u" &
for _ in \$(seq 150); do
  window=\$(xwininfo -root -tree | grep -F '"Zumaro Trackferry 2.06": (' | awk '{print \$1; exit}')
  [ -n "\$window" ] && break
  sleep 0.2
done
[ -n "\$window" ] || { echo "make-screenshot: the program showed no window" >&2; exit 1; }
sleep 1
# The first entry of the track list (ListBox1 starts 152 pixels down the client area).
xdotool mousemove --window "\$window" 60 178 click 1
sleep 1
import -window "\$window" "\$1"
kill %1
wait
rm -rf "\$XDG_CONFIG_HOME"
GRAB
cd "$music"
"$root/tests/install/with_x_server.sh" bash /home/grab.sh "$screenshots/screenshot-main-window.png"
"$root/tests/install/with_x_server.sh" bash /home/grab.sh "$screenshots/screenshot-large-window.png" 1000 720
echo "make-screenshot: wrote $screenshots/screenshot-main-window.png and screenshot-large-window.png"
