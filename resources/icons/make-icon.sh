#!/bin/sh
# SPDX-License-Identifier: MIT
# Renders the icon's SVG source to the images the program and the desktop use:
# the 218 x 218, 24-bit PNG in the program's resources, the hicolor theme's
# PNG sizes, and the Windows icon. Needs librsvg2-bin and imagemagick.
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

# Windows: the one 218 x 218, 24-bit image.
convert kalkulyator.png -type TrueColor -alpha off ../windows/kalkulyator.ico
