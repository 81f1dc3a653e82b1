#!/usr/bin/env bash
# Whole-program timing and peak memory of listwright on a tree of 100 000
# zero-byte files (100 artist folders × 10 album folders × 100 tracks).
# Usage: bench/listwright/run.sh [path/to/listwright]   (default: build/bin/listwright)
# Needs hyperfine and GNU time (/usr/bin/time).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/bin/listwright}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/program" "$work/music"
# A copy of its own: the playlist is written beside the program.
cp "$program" "$work/program/listwright"
for artist in $(seq -w 0 99); do
  for album in $(seq -w 0 9); do
    folder="$work/music/Artist $artist/Album $album"
    mkdir -p "$folder"
    (cd "$folder" && touch Track{000..099}.mp3)
  done
done
echo "tree: $(find "$work/music" -type f | wc -l) files in $(find "$work/music" -mindepth 1 -type d | wc -l) folders"

cd "$work"
hyperfine --warmup 2 --runs 20 --export-markdown "$work/hyperfine.md" \
  "program/listwright music '*.mp3' /r" \
  "program/listwright $work/music '*.*' /r" \
  "program/listwright music '*.ogg' /r"
cat "$work/hyperfine.md"

measure() {
  /usr/bin/time -v "$@" 2> "$work/time.txt"
  echo "$*: peak memory $(grep 'Maximum resident' "$work/time.txt" | awk '{print $NF}') KiB," \
       "elapsed $(grep 'Elapsed' "$work/time.txt" | awk '{print $NF}')," \
       "playlist $(wc -l < program/playlist.m3u) lines, $(wc -c < program/playlist.m3u) bytes"
}
measure program/listwright music '*.mp3' /r
measure program/listwright "$work/music" '*.*' /r
measure program/listwright music '*.ogg' /r
