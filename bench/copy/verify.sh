#!/usr/bin/env bash
# Verify on the medium against the copy it checks, in the same run, on the same
# disk: the tree of run.sh is copied until durable with `trackferry copy
# advanced --layout tree`, then every copy is read back and compared with its
# source by `verify_tree`, which does what a pass's verify step does (flush the
# copy, drop its cached pages, read it in 1 MiB chunks, compare). The source is
# in the page cache after the warm-up, for both. Before and after a verify,
# fincore (util-linux, where installed) tells how much of the copies the page
# cache holds: without the drop, their bytes would come from memory; verify_tree
# tells how many bytes it fetched from the device.
# Usage: bench/copy/verify.sh [path/to/trackferry] [path/to/verify_tree] [work folder on the disk to test]
# (defaults: build/bin/trackferry, build/bench/verify_tree, a new folder under
# $TMPDIR); RUNS=n runs each command n times (default 5). Needs hyperfine.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/bin/trackferry}
verifier=${2:-$root/build/bench/verify_tree}
work=$(mktemp -d "${3:-${TMPDIR:-/tmp}}/trackferry-verify-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

. "$root/bench/copy/bench_tree.sh"
prepare_bench_tree "$work"
copies="$work/tf$source"  # the tree layout keeps each entry's folder below the target
verify="'$verifier' '$source' '$copies'"

# The last copy stays for the verify.
hyperfine --warmup 1 --runs "${RUNS:-5}" --export-markdown "$work/copy.md" \
  --prepare "rm -rf '$work/tf'; sync" \
  --command-name "trackferry copy advanced --layout tree" \
  "mkdir '$work/tf' && '$program' copy advanced --layout tree --target '$work/tf' --list '$work/list.m3u' >/dev/null"
hyperfine --warmup 1 --runs "${RUNS:-5}" --export-markdown "$work/verify.md" --command-name "verify_tree" "$verify"
cat "$work/copy.md" "$work/verify.md"

cached() {
  if command -v fincore >/dev/null; then
    find "$copies" -type f -print0 | xargs -0 fincore --bytes --noheadings --output RES |
      awk '{ sum += $1 } END { printf "%d MB\n", sum / 1000000 }'
  else
    echo "unknown (no fincore)"
  fi
}
echo "copies in the page cache before a verify: $(cached)"
eval "$verify"
echo "copies in the page cache after it: $(cached)"
