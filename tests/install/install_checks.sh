# Checks shared by the installed-tree and the package test: sourced, not run.
# A failed check prints what it found and ends the test with exit code 1.

checks_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
app_id=example.zumaro.Trackferry
title="Zumaro Trackferry 2.06"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A folder for the test, removed when the test ends, with a "home" folder for
# the user of as_user, who runs the programs as a user without the right to
# write into the installed program folder: root becomes the unprivileged user
# "nobody" (root may write anywhere).
make_work_folder() {
  work=$(mktemp -d)
  trap remove_work_folder EXIT
  chmod 755 "$work"
  mkdir -m 777 "$work/home"
  user=(env "HOME=$work/home" "XDG_CONFIG_HOME=$work/home/.config")
  if [ "$(id -u)" -eq 0 ]; then user+=(setpriv --reuid=65534 --regid=65534 --clear-groups --); fi
}

remove_work_folder() {
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}

as_user() { "${user[@]}" "$@"; }

png_size() {  # "W H" from the PNG header
  od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'
}

# The desktop entry, the AppStream data and the icons under SHARE.
check_desktop_files() {
  local share=$1
  local entry=$share/applications/$app_id.desktop
  desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
  appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
    fail "appstreamcli rejects the metainfo: $(cat "$work/appstream.txt")"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo does not launch $app_id.desktop"
  grep -qx "Icon=$app_id" "$entry" || fail "the desktop entry names another icon"
  [ -s "$share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
  local sizes=0 icon
  for icon in "$share"/icons/hicolor/*x*/apps/$app_id.png; do
    local folder=${icon%/apps/*}
    local size=${folder##*/}
    [ "$(png_size "$icon")" = "${size%x*} ${size#*x}" ] || fail "$icon is $(png_size "$icon"), not $size"
    sizes=$((sizes + 1))
  done
  [ "$sizes" -ge 4 ] || fail "only $sizes PNG icon sizes"
}

# The three programs, started through BIN (the links of the installed tree)
# as a user who cannot write the program folder, with the desktop files of SHARE.
check_programs() {
  local bin=$1 share=$2
  local home=$work/home
  local version
  version=$(as_user "$bin/trackferry" --version 2>&1) || true
  [ "$version" = "trackferry 2.06" ] || fail "trackferry --version: $version"

  # An entity in a WPL entry is decoded through HTML.ini in the program folder.
  mkdir -p "$home/music"
  : >"$home/music/Tom & Jerry.mp3"
  printf '<?wpl version="1.0"?>\r\n<smil><body><seq>\r\n<media src="Tom &amp; Jerry.mp3"/>\r\n</seq></body></smil>\r\n' \
    >"$home/music/list.wpl"
  printf '#EXTM3U\r\nTom & Jerry.mp3\r\n' >"$home/music/list.m3u"
  chmod -R a+rwX "$home"
  local listed
  listed=$(cd "$home" && as_user "$bin/trackferry" read --json music/list.wpl 2>&1)
  [ "$listed" = "{\"format\":\"wpl\",\"entries\":[\"$home/music/Tom & Jerry.mp3\"],\"missing_reported\":[]}" ] ||
    fail "trackferry read did not decode the WPL through HTML.ini: $listed"

  # FFmpeg is loaded from the program folder the first time a song needs it:
  # a WAV song converted to MP3 for an old player.
  sox -n -r 44100 -c 2 "$home/music/tone.wav" synth 1 sine 440 || fail "sox made no song"
  mkdir -p "$home/stick"
  chmod -R a+rwX "$home"
  local converted
  converted=$(cd "$home" && as_user "$bin/trackferry" copy all --json --profile "Old MP3 player" \
    --loudness off --target stick music/tone.wav 2>&1) || fail "the installed program converted nothing: $converted"
  grep -q '"converted":\[{' <<<"$converted" || fail "the installed program converted nothing: $converted"

  # listwright cannot write beside itself, so the playlist lands in the current folder.
  (cd "$home" && as_user "$bin/listwright" music '*.mp3') || fail "listwright failed"
  [ "$(cat "$home/playlist.m3u")" = "$(printf '#EXTM3U\r\n#Created with Listwright Commandline version 0.01\r\nmusic/Tom & Jerry.mp3\r')" ] ||
    fail "listwright wrote: $(cat -A "$home/playlist.m3u" 2>&1)"

  # The desktop entry's command line, as the file manager's "Open with" runs
  # it on a playlist, under a virtual X server. Taking the playlist from its
  # command line makes the playlist's folder the program's current folder.
  local exec_line
  exec_line=$(sed -n 's/^Exec=//p' "$share/applications/$app_id.desktop")
  local -a command
  read -ra command <<<"${exec_line//%f/$home/music/list.m3u}"
  local probe
  probe=$(cd "$home" && PATH=$bin:$PATH XDG_DATA_DIRS=$share:/usr/share \
    "$checks_dir/with_x_server.sh" bash "$checks_dir/window_probe.sh" \
    "$title" "${user[@]}" "${command[@]}" 2>"$work/probe.err") ||
    fail "the program showed no window: $(cat "$work/probe.err")"
  local wm_class
  wm_class=$(sed -n 's/^StartupWMClass=//p' "$share/applications/$app_id.desktop")
  grep -qx "WM_CLASS(STRING) = \"$wm_class\", \"$wm_class\"" <<<"$probe" ||
    fail "the window's class is not the desktop entry's StartupWMClass $wm_class: $probe"
  grep -q '^_NET_WM_ICON(CARDINAL) = ' <<<"$probe" || fail "the window found no icon $app_id: $probe"
  grep -qx "cwd: $home/music" <<<"$probe" || fail "the program did not take the playlist from its command line: $probe"
}
