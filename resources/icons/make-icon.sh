#!/bin/sh
# Renders the icon's SVG source to the 218 x 218, 24-bit PNG the program carries.
# Needs librsvg2-bin and imagemagick.
set -eu
cd "$(dirname "$0")"
rsvg-convert -w 218 -h 218 kalkulyator.svg -o /tmp/kalkulyator-rgba.png
convert /tmp/kalkulyator-rgba.png -background '#2e1c10' -alpha remove -alpha off \
  -define png:color-type=2 -define png:bit-depth=8 kalkulyator.png
rm -f /tmp/kalkulyator-rgba.png
