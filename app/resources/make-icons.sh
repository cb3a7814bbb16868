#!/usr/bin/env bash
# Makes the program icon's bitmaps from its drawing fmc.svg. Run it after changing the drawing
# and commit what it produces, so that building does not need these tools:
#   fmc.png         64 x 32, the window icon (Qt resource)
#   fmc-square.png  64 x 64, the picture centred on white, for the Linux desktop
#   fmc.ico         the Windows icon MAINICON: one 64 x 32 image, 32 bits per pixel, all opaque
# Needs rsvg-convert (librsvg2-bin) and icotool (icoutils).
set -euo pipefail
cd "$(dirname "$0")"

rsvg-convert --background-color white fmc.svg -o fmc.png
rsvg-convert --background-color white --page-width 64 --page-height 64 --top 16 fmc.svg \
    -o fmc-square.png
icotool --create --bit-depth=32 fmc.png -o fmc.ico
icotool --list fmc.ico
