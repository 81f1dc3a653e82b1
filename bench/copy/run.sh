#!/usr/bin/env bash
# Copy of a mixed tree of about 1 GB (MP3-sized files of 4 to 10 MB, two files
# of 100 MB, album art in every folder) until it is durable: `trackferry copy`
# (which flushes the target's file system at its end) against `cp -r` followed
# by `sync` (and by `sync -f`, which like trackferry flushes only the target's
# file system), in the same run, on the same disk. Both read a source that is in
# the page cache after the warm-up, so the figures compare writing, not reading.
# Usage: bench/copy/run.sh [path/to/trackferry] [work folder on the disk to test]
# (defaults: build/bin/trackferry, a new folder under $TMPDIR); RUNS=n runs each
# command n times (default 5). Needs hyperfine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/bin/trackferry}
work=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/trackferry-copy-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

. "$root/bench/copy/bench_tree.sh"
prepare_bench_tree "$work"

hyperfine --warmup 1 --runs "${RUNS:-5}" --export-markdown "$work/hyperfine.md" \
  --prepare "rm -rf '$work/cp' '$work/tf'; sync" \
  --command-name "cp -r && sync" "cp -r '$source' '$work/cp' && sync" \
  --command-name "cp -r && sync -f" "cp -r '$source' '$work/cp' && sync -f '$work/cp'" \
  --command-name "trackferry copy advanced --layout tree" \
  "mkdir '$work/tf' && '$program' copy advanced --layout tree --target '$work/tf' --list '$work/list.m3u'"
cat "$work/hyperfine.md"
