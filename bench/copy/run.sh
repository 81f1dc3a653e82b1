#!/usr/bin/env bash
# Copy of a mixed tree of about 1 GB (MP3-sized files of 4 to 10 MB, two files
# of 100 MB, album art in every folder) until it is durable: `trackferry copy`
# (which flushes the target's file system at its end) against `cp -r` followed
# by `sync`, in the same run, on the same disk. Both read a source that is in
# the page cache after the warm-up, so the figures compare writing, not reading.
# Usage: bench/copy/run.sh [path/to/trackferry] [work folder on the disk to test]
# (defaults: build/bin/trackferry, a new folder under $TMPDIR). Needs hyperfine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/bin/trackferry}
work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/trackferry-copy-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

source="$work/Music"
mkdir -p "$source"
size_total=0
for album in $(seq -w 1 12); do
  folder="$source/Artist $((10#$album % 4))/Album $album"
  mkdir -p "$folder"
  head -c 120000 /dev/urandom > "$folder/Folder.jpg"
  for track in $(seq -w 1 10); do
    size=$(( (4 + (10#$album * 7 + 10#$track * 3) % 7) * 1000000 ))
    head -c "$size" /dev/urandom > "$folder/$track - Title.mp3"
    size_total=$((size_total + size))
  done
done
head -c 100000000 /dev/urandom > "$source/Artist 0/Album 01/live set.mp3"
head -c 100000000 /dev/urandom > "$source/Artist 1/Album 02/radio show.mp3"
size_total=$((size_total + 200000000))
find "$source" -name '*.mp3' | sort > "$work/list.m3u"
echo "tree: $(find "$source" -type f | wc -l) files, $((size_total / 1000000)) MB of audio"

hyperfine --warmup 1 --runs 5 --export-markdown "$work/hyperfine.md" \
  --prepare "rm -rf '$work/cp' '$work/tf'; sync" \
  --command-name "cp -r && sync" "cp -r '$source' '$work/cp' && sync" \
  --command-name "trackferry copy advanced --layout tree" \
  "mkdir '$work/tf' && '$program' copy advanced --layout tree --target '$work/tf' --list '$work/list.m3u'"
cat "$work/hyperfine.md"
