#!/usr/bin/env bash
# Copy of many small songs onto a stick until it is durable: a real exFAT file
# system in an image on a loop device, mounted through FUSE as desktops mount
# sticks. `trackferry copy all` (each copy under a temporary name, renamed when
# complete, one flush of the stick's file system at the end) against `cp`
# followed by `sync`, in the same run. Needs root, exfatprogs, exfat-fuse and
# hyperfine. Usage: bench/copy/stick.sh [path/to/trackferry]; FILES=n songs
# (default 300) of 0.5 to 1.5 MB, RUNS=n runs each (default 5).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/bin/trackferry}
work=$(mktemp -d "${TMPDIR:-/tmp}/trackferry-stick-bench-XXXXXX")
device=
cleanup() {
  umount "$work/stick" 2>/dev/null || true
  [ -n "$device" ] && losetup -d "$device"
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/Music" "$work/stick"
for i in $(seq 1 "${FILES:-300}"); do
  head -c $(( 500000 + (i * 7919) % 1000000 )) /dev/urandom > "$work/Music/$(printf %04d "$i") - Song.mp3"
done
echo "songs: $(ls "$work/Music" | wc -l), $(du -sm "$work/Music" | cut -f1) MB"
truncate -s 2G "$work/stick.img"
mkfs.exfat "$work/stick.img" >/dev/null
device=$(losetup -f --show "$work/stick.img")
mount.exfat-fuse "$device" "$work/stick"

hyperfine --warmup 1 --runs "${RUNS:-5}" --export-markdown "$work/hyperfine.md" \
  --prepare "rm -rf '$work/stick/cp' '$work/stick/tf'; mkdir '$work/stick/cp' '$work/stick/tf'; sync" \
  --command-name "cp && sync" "cp '$work'/Music/*.mp3 '$work/stick/cp/' && sync" \
  --command-name "trackferry copy all" "'$program' copy all --target '$work/stick/tf' '$work'/Music/*.mp3 >/dev/null"
cat "$work/hyperfine.md"
