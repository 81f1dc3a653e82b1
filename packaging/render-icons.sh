#!/usr/bin/env bash
# Renders the program's icon (data/desktop/example.zumaro.Trackferry.svg) into
# the PNG sizes of the hicolor theme, data/desktop/icons/<N>x<N>.png. Run it
# after changing the SVG and commit the result; needs rsvg-convert
# (apt-get install librsvg2-bin).
set -euo pipefail
desktop=$(cd "$(dirname "$0")/../data/desktop" && pwd)
command -v rsvg-convert >/dev/null || { echo "render-icons: needs rsvg-convert (librsvg2-bin)" >&2; exit 1; }
for size in 16 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$desktop/example.zumaro.Trackferry.svg" -o "$desktop/icons/${size}x${size}.png"
done
