#!/usr/bin/env bash
# Makes docs/screenshot.png and docs/screenshot-log.png: the calculator's window and the log
# window with docs/kiln-example.csv (three probes, the kiln's wafer and air over three days), of
# the real programs built from this tree and taken on a virtual X server (Xvfb). Run it again
# after changing a window. (The Windows build's tests under Wine, scripts/windows.sh, take the
# same pictures of the Windows programs into build-windows/tests/app/screenshot-windows.png and
# screenshot-log-windows.png; docs/ has copies of them.)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset plain # CMakePresets.json; builds in build/
cmake --build --preset plain -j"$(nproc)" --target fmc fmc-log
mkdir -p docs
# The example log as a finished run: its file last written when its last row was, so that the
# window does not take its checkout's time for a logger that stopped a moment ago.
example=$(mktemp -d)
trap 'rm -rf "$example"' EXIT
cp docs/kiln-example.csv "$example/"
touch -d "$(tail -n 1 docs/kiln-example.csv | cut -d';' -f1)" "$example/kiln-example.csv"

# The program runs the way the application tests run it (tests/app/xapp.py): in a sandbox of its
# own with a UTF-8 locale (the caption is not ASCII), found by its caption, closed as a window
# manager closes it. Debian's python3, which has python3-xlib.
xvfb-run -a -s "-screen 0 1280x1024x24" /usr/bin/python3 - "$PWD/build/app/fmc" docs/screenshot.png \
    tests/app "$PWD/build/logwindow/fmc-log" docs/screenshot-log.png "$example/kiln-example.csv" <<'PYTHON'
import sys
import time

program, output, helpers, log_program, log_output, log = sys.argv[1:7]
sys.path.insert(0, helpers)
import xapp  # noqa: E402

screen = xapp.Screen()
# The log window writes its numbers in the user's regional format: a Serbian (Latin) user's, as
# its tests run it.
for command, caption, picture_file, env in (
    (program, xapp.CAPTION, output, None),
    ([log_program, log], "kiln-example.csv - Zapis sušenja", log_output, xapp.REAL_RUN_ENV),
):
    sandbox = xapp.Sandbox()
    app = xapp.App(command, sandbox, env)
    try:
        window = app.window(screen, caption)
        time.sleep(1.0)  # the log is read on a worker thread; the title comes with the log
        picture = xapp.settled_picture(window)
        screen.request_close(window)
        app.wait()
    finally:
        app.stop()
        sandbox.remove()
    xapp.write_png(picture_file, picture)
    print(f"screenshot: {picture_file}, {picture[0]} x {picture[1]}")
PYTHON
