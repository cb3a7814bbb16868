#!/usr/bin/env bash
# Makes docs/screenshot.png: the window of the real program, built from this tree and taken on a
# virtual X server (Xvfb). Run it again after changing the window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target fmc
mkdir -p docs

# The program runs the way the application tests run it (tests/app/xapp.py): in a sandbox of its
# own with a UTF-8 locale (the caption is not ASCII), found by its caption, closed as a window
# manager closes it. Debian's python3, which has python3-xlib.
xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/python3 - "$PWD/build/app/fmc" docs/screenshot.png \
    tests/app <<'PYTHON'
import struct
import sys
import zlib

from Xlib import X

program, output, helpers = sys.argv[1:4]
sys.path.insert(0, helpers)
import xapp  # noqa: E402


def capture(window):
    """The window's client area: width, height and 32-bit BGRX pixels (Xvfb's depth 24)."""
    geometry = window.get_geometry()
    image = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
    return geometry.width, geometry.height, image.data


screen = xapp.Screen()
sandbox = xapp.Sandbox()
app = xapp.App(program, sandbox)
try:
    window = app.window(screen)
    # Qt paints shortly after the window is shown: take the picture once two captures agree.
    previous = None

    def settled():
        global previous
        current = capture(window)
        pixels = current[2]
        painted = len(set(pixels[i:i + 4] for i in range(0, len(pixels), 4))) > 1
        done = current == previous and painted
        previous = current
        return current if done else None

    width, height, data = xapp.wait_until("the window's picture to settle", settled)
    screen.request_close(window)
    app.wait()
finally:
    app.stop()
    sandbox.remove()

rows = []
for y in range(height):
    row = bytearray(b"\0")  # PNG filter: none
    for x in range(width):
        b, g, r = data[(y * width + x) * 4:(y * width + x) * 4 + 3]  # 32-bit BGRX pixels
        row += bytes((r, g, b))
    rows.append(bytes(row))


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


with open(output, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n")
    f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
    f.write(chunk(b"IDAT", zlib.compress(b"".join(rows), 9)))
    f.write(chunk(b"IEND", b""))
print(f"screenshot: {output}, {width} x {height}")
PYTHON
