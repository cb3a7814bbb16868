#!/usr/bin/env bash
# Makes the program icon's bitmaps from its drawings. Run it after changing a drawing and commit
# what it produces, so that building does not need these tools:
#   fmc.png           64 x 32, from fmc.svg on white: the Windows icon's image
#   fmc.ico           the Windows icon MAINICON: one 64 x 32 image, 32 bits per pixel, all opaque
#   fmc-square-N.png  N x N for N = 16, 24, 32, 48, 64, 128, 256, from fmc-square.svg with a
#                     transparent background: the window icon and the Linux desktop's icons
# Needs rsvg-convert (librsvg2-bin) and icotool (icoutils).
set -euo pipefail
cd "$(dirname "$0")"

rsvg-convert --background-color white fmc.svg -o fmc.png
icotool --create --bit-depth=32 fmc.png -o fmc.ico
icotool --list fmc.ico
for size in 16 24 32 48 64 128 256; do
    rsvg-convert --width "$size" --height "$size" fmc-square.svg -o "fmc-square-$size.png"
done
