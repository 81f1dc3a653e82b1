#!/usr/bin/env bash
# Songs converted for a car stereo: SONGS three-minute FLAC songs (stereo
# pink noise, so the encoder has music's work to do) copied with
# `trackferry copy all --profile "car stereo" --loudness off` (MP3 V2, one
# encoder per core, an empty cache), against FFmpeg's own `ffmpeg -i SONG.flac -c:a libmp3lame
# -q:a 2` run two at a time over the same songs; then a re-run over the
# finished stick, which must convert and copy nothing. Needs ffmpeg.
# Usage: bench/convert/convert.sh [path/to/trackferry]; SONGS=n (default 20),
# SECONDS_PER_SONG=n (default 180).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
program=${1:-$root/build/bin/trackferry}
work=$(mktemp -d "${TMPDIR:-/tmp}/trackferry-convert-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
songs=${SONGS:-20}
length=${SECONDS_PER_SONG:-180}

mkdir -p "$work/Music" "$work/stick" "$work/ffmpeg"
for i in $(seq 1 "$songs"); do
  ffmpeg -hide_banner -loglevel error -filter_complex \
    "anoisesrc=color=pink:duration=$length:sample_rate=44100:amplitude=0.3:seed=$i[l];anoisesrc=color=pink:duration=$length:sample_rate=44100:amplitude=0.3:seed=$((i + 1000))[r];[l][r]amerge=inputs=2" \
    -metadata title="Song $i" -metadata artist="Pink" -metadata album="Noise" -c:a flac "$work/Music/$(printf %02d "$i").flac"
done

seconds() { local start end; start=$(date +%s.%N); "$@" >/dev/null 2>&1; end=$(date +%s.%N); echo "$end - $start" | bc; }

export XDG_CACHE_HOME="$work/cache"
ours=$(seconds "$program" copy all --profile "car stereo" --loudness off --target "$work/stick" "$work"/Music/*.flac)
peer=$(seconds sh -c "ls '$work'/Music/*.flac | xargs -P 2 -I{} sh -c 'ffmpeg -hide_banner -loglevel error -i \"\$1\" -c:a libmp3lame -q:a 2 \"$work/ffmpeg/\$(basename \"\$1\" .flac).mp3\"' _ {}")
rerun=$(seconds "$program" copy all --profile "car stereo" --loudness off --target "$work/stick" "$work"/Music/*.flac)
echo "$songs songs of $length s, $(nproc) cores"
echo "trackferry copy (convert V2): $ours s"
echo "ffmpeg libmp3lame -q:a 2, two at a time: $peer s"
echo "ratio: $(echo "scale=3; $ours / $peer" | bc)"
echo "re-run over the finished stick: $rerun s"
echo "sizes: ours $(du -sb "$work/stick" | cut -f1) bytes, ffmpeg's $(du -sb "$work/ffmpeg" | cut -f1) bytes"
