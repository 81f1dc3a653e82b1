#!/usr/bin/env bash
# A re-lay of a large folder on a stick: a real exFAT file system in an image
# on a loop device, mounted through FUSE as desktops mount sticks, holding
# 1000 songs twice: in an album folder (`trackferry copy advanced --layout
# tree`) and in the stick's root (`trackferry copy all`). Before each run one
# song in the middle is deleted; the run copies it back and puts the folder in
# the list's order again, by renames only: the album folder rebuilt as a
# hidden sibling, the root's entries moved into the work folder and back
# after the gaps in front of it are filled. Needs root,
# exfatprogs, exfat-fuse and hyperfine. Usage: bench/copy/relay.sh
# [path/to/trackferry]; FILES=n songs (default 1000), RUNS=n runs (default 5).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/bin/trackferry}
work=$(mktemp -d "${TMPDIR:-/tmp}/trackferry-relay-bench-XXXXXX")
device=
cleanup() {
  umount "$work/stick" 2>/dev/null || true
  [ -n "$device" ] && losetup -d "$device"
  rm -rf "$work"
}
trap cleanup EXIT

files=${FILES:-1000}
mkdir -p "$work/Music/Album" "$work/stick"
for i in $(seq 1 "$files"); do
  # Names of different lengths, as real ones are: a re-lay has gaps to avoid.
  head -c 4096 /dev/urandom > "$work/Music/Album/$(printf %04d "$i") $(head -c $(( i * 7 % 23 )) /dev/zero | tr '\0' x).mp3"
done
find "$work/Music/Album" -name '*.mp3' | sort > "$work/list.m3u"
truncate -s 256M "$work/stick.img"
mkfs.exfat "$work/stick.img" >/dev/null
device=$(losetup -f --show "$work/stick.img")
mount.exfat-fuse "$device" "$work/stick"
tree="'$program' copy advanced --layout tree --target '$work/stick' --list '$work/list.m3u'"
flat="'$program' copy all --target '$work/stick' --list '$work/list.m3u'"
eval "$tree" >/dev/null
eval "$flat" >/dev/null
album="$work/stick/${work#/}/Music/Album"
middle=$(basename "$(sed -n "$(( files / 2 ))p" "$work/list.m3u")")
echo "songs in the folder: $(ls "$album" | wc -l)"

# The runs must re-lay, not find the folder in order already.
rm "$album/$middle"
eval "$tree --json" | grep -q "\"relaid\":\[\"$album\"\]" || { echo "the album folder was not re-laid" >&2; exit 1; }
hyperfine --warmup 1 --runs "${RUNS:-5}" --export-markdown "$work/hyperfine.md" \
  --prepare "rm '$album/$middle' '$work/stick/$middle'; sync" \
  --command-name "one song back, album folder of $files re-laid" "$tree >/dev/null" \
  --command-name "one song back, root of $files re-laid" "$flat >/dev/null"
cat "$work/hyperfine.md"
