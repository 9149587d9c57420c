#!/bin/sh
# SPDX-License-Identifier: MIT
# Renders the icon's SVG source to the images the program and the desktop use:
# the 218 x 218, 24-bit PNG in the program's resources, the hicolor theme's
# PNG sizes, and the Windows icon. Needs librsvg2-bin, imagemagick and icoutils.
set -eu
cd "$(dirname "$0")"
id=org.kalkulyator.Kalkulyator
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rsvg-convert -w 218 -h 218 kalkulyator.svg -o "$tmp/218.png"
convert "$tmp/218.png" -background '#2e1c10' -alpha remove -alpha off \
  -define png:color-type=2 -define png:bit-depth=8 kalkulyator.png

for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" kalkulyator.svg -o "hicolor/${size}x${size}/apps/$id.png"
done

# Windows: the 218 x 218, 24-bit image the program's resource has always
# carried, and the sizes Windows itself asks for (lists, the taskbar, the
# Start menu, Settings > Apps, high-dpi displays), each drawn from the SVG at
# its own size rather than shrunk from a bigger bitmap, so that the small ones
# stay clear. All 24-bit (the icon is opaque); 256 stored as PNG, as Windows
# expects of that size.
for size in 16 20 24 32 40 48 64 256; do
  rsvg-convert -w "$size" -h "$size" kalkulyator.svg -o "$tmp/$size.png"
done
icotool --create --bit-depth=24 --output=../windows/kalkulyator.ico kalkulyator.png \
  "$tmp/16.png" "$tmp/20.png" "$tmp/24.png" "$tmp/32.png" "$tmp/40.png" "$tmp/48.png" "$tmp/64.png" \
  --raw="$tmp/256.png"
