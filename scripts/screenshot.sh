#!/usr/bin/env bash
# Makes docs/screenshot.png: the window of the real program, built from this tree and taken on a
# virtual X server (Xvfb). Run it again after changing the window.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target fmc
mkdir -p docs

# A fixed locale, so the picture does not depend on who makes it (the caption is UTF-8).
export LC_ALL=C.UTF-8
# A private runtime directory of its own, as a desktop session gives one.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
# Debian's python3, which has python3-xlib.
xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/python3 - build/shell/fmc docs/screenshot.png <<'PYTHON'
import struct
import subprocess
import sys
import time
import zlib

from Xlib import X, display, error, protocol

CAPTION = "Ravnotežna vlaga"
TIMEOUT = 30.0
program, output = sys.argv[1:3]


def wait_until(what, predicate):
    deadline = time.monotonic() + TIMEOUT
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            sys.exit(f"screenshot: gave up waiting for {what}")
        time.sleep(0.1)


dpy = display.Display()
root = dpy.screen().root
utf8 = dpy.intern_atom("UTF8_STRING")
net_wm_name = dpy.intern_atom("_NET_WM_NAME")
process = subprocess.Popen([program], stdin=subprocess.DEVNULL)


def find_window():
    if process.poll() is not None:
        sys.exit(f"screenshot: the program ended with {process.returncode}")
    for window in root.query_tree().children:
        try:
            name = window.get_full_property(net_wm_name, utf8)
            if name and name.value.decode("utf-8") == CAPTION and \
                    window.get_attributes().map_state == X.IsViewable:
                return window
        except error.XError:
            pass
    return None


def capture(window):
    """The window's client area: width, height and 32-bit BGRX pixels (Xvfb's depth 24)."""
    geometry = window.get_geometry()
    image = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
    return geometry.width, geometry.height, image.data


window = wait_until(f"the window '{CAPTION}'", find_window)
# Qt paints shortly after the window is shown: take the picture once two captures agree.
previous = None


def settled():
    global previous
    current = capture(window)
    done = current == previous and len(set(current[2][i:i + 4] for i in range(0, len(current[2]), 4))) > 1
    previous = current
    return current if done else None


width, height, data = wait_until("the window's picture to settle", settled)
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

# Close it as the window manager would, and let the program end by itself.
wm_protocols = dpy.intern_atom("WM_PROTOCOLS")
delete = dpy.intern_atom("WM_DELETE_WINDOW")
window.send_event(protocol.event.ClientMessage(window=window, client_type=wm_protocols,
                                               data=(32, [delete, X.CurrentTime, 0, 0, 0])))
dpy.flush()
process.wait(timeout=TIMEOUT)
print(f"screenshot: {output}, {width} x {height}")
PYTHON
