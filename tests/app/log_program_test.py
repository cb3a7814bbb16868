"""The log window's real program on a real X server, as "Open with" starts it: the log named on
the command line is shown (the caption names the file, the chart draws each probe in its colour),
the window carries the program icon, a close request ends it with exit code 0, and nothing is
written to the user's home but the program's own settings (on Linux a file in the configuration
folder naming the log among the recent ones; under Wine the registry of the prefix, outside the
home). Optionally saves a picture of the window. Run under its own X server:

    xvfb-run -a python3 log_program_test.py [--wine WINE] fmc-log LOG [SCREENSHOT.png]

With --wine the program is the Windows one, run through Wine (the environment names the prefix
and where the DLLs are), and the log is handed to it by its Windows path, as Explorer does.
"""

import argparse
import os
import sys
import unittest

import xapp

ARGS = None

# The first three probes' colours in the chart (logwindow/DryingChart.cpp), as capture() stores a
# pixel: blue, green, red.
PROBE_PIXELS = {
    "probe 1": bytes((0xE8, 0x80, 0x35)),
    "probe 2": bytes((0x2E, 0x57, 0xE4)),
    "probe 3": bytes((0x5F, 0x93, 0x26)),
}


def pixel_set(picture):
    _, _, data = picture
    return {data[i : i + 3] for i in range(0, len(data), 4)}


class LogProgramTest(xapp.ScreenTestCase):
    def test_log_from_the_command_line(self):
        log = os.path.abspath(ARGS.log)
        if ARGS.wine:
            command = [ARGS.wine, ARGS.program, "Z:" + log.replace("/", "\\")]
        else:
            command = [ARGS.program, log]
        sandbox = xapp.Sandbox()
        app = xapp.App(command, sandbox, xapp.REAL_RUN_ENV)
        try:
            window = app.window(self.screen, f"{os.path.basename(log)} - Zapis sušenja")
            icons = self.screen.icons(window)
            self.assertTrue(icons, "the window carries the program icon")
            self.assertTrue(all(len(pixels) == w * h for w, h, pixels in icons))
            _, _, width, height = self.screen.client_geometry(window)
            self.assertGreaterEqual((width, height), (640, 480))

            # The title comes as the log is read; the chart is drawn once it is converted.
            def drawn():
                picture = xapp.settled_picture(window)
                colours = pixel_set(picture)
                return picture if all(p in colours for p in PROBE_PIXELS.values()) else None

            picture = xapp.wait_until("the chart to show the three probes", drawn)
            self.screen.request_close(window)
            self.assertEqual(app.wait(), 0, app.output())
        finally:
            app.stop()
        if ARGS.wine:
            self.assert_sandbox_untouched(sandbox)
        else:
            settings = os.path.join("home", ".config", "VELDO", "fmc-log.conf")
            with open(os.path.join(sandbox.root, settings), encoding="utf-8") as f:
                kept = f.read()
            self.assertIn(os.path.basename(log), kept, "the log is among the recent ones")
            self.assertIn("geometrija", kept, "the window's place is kept")
            self.assert_sandbox_untouched(sandbox, written=[settings])
        sandbox.remove()
        if ARGS.screenshot:
            xapp.write_png(ARGS.screenshot, picture)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine")
    parser.add_argument("program")
    parser.add_argument("log")
    parser.add_argument("screenshot", nargs="?")
    ARGS = parser.parse_args(sys.argv[1:])
    ARGS.program = os.path.abspath(ARGS.program)
    del sys.argv[1:]
    unittest.main(verbosity=2)
