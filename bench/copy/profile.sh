#!/usr/bin/env bash
# Copies for a car stereo against plain copies of the same tagged library
# (tagged_tree: 12 albums of 10 songs, ID3v2.4 with a 1000 x 1000 progressive
# cover each): `trackferry copy advanced --layout tree` with and without
# `--profile "car stereo"` (ID3v2.3 + ID3v1, covers made baseline JPEGs of at
# most 500 pixels, ASCII names, Windows-1252 playlist), each until durable.
# Usage: bench/copy/profile.sh [path/to/trackferry] [path/to/tagged_tree] [work folder]
# (defaults: build/bin/trackferry, build/bench/tagged_tree, a new folder under
# $TMPDIR); RUNS=n runs each command n times (default 5). Needs hyperfine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/bin/trackferry}
tree=${2:-$root/build/bench/tagged_tree}
work=$(mktemp -d "${3:-${TMPDIR:-/tmp}}/trackferry-profile-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

"$tree" "$work/Music"
find "$work/Music" -name '*.mp3' | sort > "$work/list.m3u"
echo "tree: $(wc -l < "$work/list.m3u") songs, $(du -sm "$work/Music" | cut -f1) MB"
copy="'$program' copy advanced --layout tree --playlist list.m3u --target '$work/stick' --list '$work/list.m3u'"
hyperfine --warmup 1 --runs "${RUNS:-5}" --export-markdown "$work/profile.md" \
  --prepare "rm -rf '$work/stick'; mkdir '$work/stick'; sync" \
  --command-name "plain copy" "$copy >/dev/null" \
  --command-name "car stereo" "$copy --profile 'car stereo' >/dev/null"
cat "$work/profile.md"
