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

# Windows: the one 218 x 218, 24-bit image. ImageMagick writes icons with 32
# bits, so the icon is put together from a 24-bit BMP: its bitmap with the
# height doubled (colours, then the mask) and an all-opaque mask.
convert kalkulyator.png -type TrueColor -alpha off BMP3:"$tmp/218.bmp"
w=218
h=218
xor=$(((w * 3 + 3) / 4 * 4 * h))
and=$(((w + 31) / 32 * 4 * h))
byte() { printf "\\$(printf %03o "$(($1 & 255))")"; }
le16() { byte "$1"; byte "$(($1 >> 8))"; }
le32() { le16 "$(($1 & 65535))"; le16 "$(($1 >> 16))"; }
part() { dd if="$tmp/218.bmp" bs=1 skip="$1" count="$2" status=none; }
{
  le16 0; le16 1; le16 1                                   # ICONDIR: an icon, one image
  byte $w; byte $h; byte 0; byte 0; le16 1; le16 24         # its entry
  le32 $((40 + xor + and)); le32 22
  part 14 8; le32 $((2 * h)); part 26 8; le32 $((xor + and)); part 38 16 # BITMAPINFOHEADER
  part 54 $xor                                             # the colours, bottom row first
  head -c $and /dev/zero                                   # the mask: every pixel shown
} >../windows/kalkulyator.ico
