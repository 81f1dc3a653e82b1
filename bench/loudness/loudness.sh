#!/usr/bin/env bash
# Loudness measured for a car stereo's copies: SONGS MP3 songs of
# SECONDS_PER_SONG seconds (stereo pink noise at different levels, 192 kbit/s)
# measured by `trackferry copy all --profile "car stereo" --dry-run` with an
# empty cache, on one core (taskset) and on every core; then, after a copy has
# kept the measurements (a dry run keeps none), a second dry run (everything in
# the cache); then a copy with the gains against the same copy
# with --loudness off (medians of five runs). Needs ffmpeg and hyperfine.
# Usage: bench/loudness/loudness.sh [path/to/trackferry]; SONGS=n (default
# 100), SECONDS_PER_SONG=n (default 180).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/bin/trackferry}
work=$(mktemp -d "${TMPDIR:-/tmp}/trackferry-loudness-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
songs=${SONGS:-100}
length=${SECONDS_PER_SONG:-180}

mkdir -p "$work/Music"
for i in $(seq 1 "$songs"); do
  level=$(echo "scale=3; 0.05 + ($i % 10) * 0.04" | bc)
  printf '%s\n' "-filter_complex anoisesrc=color=pink:duration=$length:sample_rate=44100:amplitude=$level:seed=$i[l];anoisesrc=color=pink:duration=$length:sample_rate=44100:amplitude=$level:seed=$((i + 1000))[r];[l][r]amerge=inputs=2 -c:a libmp3lame -b:a 192k $work/Music/$(printf %03d "$i").mp3"
done | xargs -P "$(nproc)" -L 1 sh -c 'ffmpeg -hide_banner -loglevel error $0 "$@"'

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }
audio=$(( songs * length ))
dry() { "$@" "$program" copy all --profile "car stereo" --dry-run --target "$work" "$work"/Music/*.mp3; }

export XDG_CACHE_HOME="$work/cache-one"
one=$(seconds dry taskset -c 0)
export XDG_CACHE_HOME="$work/cache"
every=$(seconds dry env)
mkdir "$work/filled"
"$program" copy all --profile "car stereo" --target "$work/filled" "$work"/Music/*.mp3 >/dev/null 2>&1
again=$(seconds dry env)
# The copies alternate, each into an emptied target, five times each: the final flush to the disk varies.
hyperfine --runs 5 --export-json "$work/copies.json" \
  --prepare "rm -rf '$work/plain' '$work/gained'; mkdir '$work/plain' '$work/gained'" \
  "'$program' copy all --profile 'car stereo' --loudness off --target '$work/plain' $work/Music/*.mp3" \
  "'$program' copy all --profile 'car stereo' --target '$work/gained' $work/Music/*.mp3" >/dev/null 2>&1
plain=$(python3 -c "import json; print(json.load(open('$work/copies.json'))['results'][0]['median'])")
gained=$(python3 -c "import json; print(json.load(open('$work/copies.json'))['results'][1]['median'])")

echo "$songs songs of $length s ($audio s of audio), $(nproc) cores"
echo "measured on one core: $one s, $(echo "scale=1; $audio / $one" | bc)x real time"
echo "measured on every core: $every s, $(echo "scale=1; $audio / $every / $(nproc)" | bc)x real time per core, $(echo "scale=2; $one / $every" | bc)x one core"
echo "second run (all in the cache): $again s"
echo "copy without gain: $plain s, with gain: $gained s (medians of 5), ratio $(echo "scale=2; $gained / $plain" | bc)"
