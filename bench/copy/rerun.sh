#!/usr/bin/env bash
# A re-run over a complete target: 10,000 songs copied once, then the same
# command again, which must find every song already there (same size, same
# time) and copy nothing. The second run's time is what keeping a stick in step
# with a growing list costs when nothing changed; with --verify it reads every
# copy back as well. Without the record of what passes made there (a stick
# filled by hand or before the record existed), every song found there is
# compared with its source, byte for byte, before it is taken in.
# Usage: bench/copy/rerun.sh [path/to/trackferry] [work folder] (defaults:
# build/bin/trackferry, a new folder under $TMPDIR); RUNS=n runs each command n
# times (default 5). Needs hyperfine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/bin/trackferry}
work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/trackferry-rerun-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/Music" "$work/stick"
for album in $(seq 1 100); do
  mkdir -p "$work/Music/Album $album"
  for track in $(seq 1 100); do head -c 4096 /dev/urandom > "$work/Music/Album $album/$track - Title.mp3"; done
done
find "$work/Music" -name '*.mp3' | sort > "$work/list.m3u"
copy="'$program' copy advanced --layout tree --playlist list.m3u --target '$work/stick' --list '$work/list.m3u'"
eval "$copy" >/dev/null
echo "target: $(find "$work/stick" -name '*.mp3' | wc -l) songs"
# One preparation per command: only the last loses the record before each run.
hyperfine --warmup 1 --runs "${RUNS:-5}" --export-markdown "$work/rerun.md" \
  --prepare : --prepare : --prepare "rm -f '$work/stick/.trackferry/made'" \
  --command-name "re-run, 10,000 already there" "$copy >/dev/null" \
  --command-name "re-run with --verify" "$copy --verify >/dev/null" \
  --command-name "re-run, no record" "$copy >/dev/null"
cat "$work/rerun.md"
