"""The real fmc-log.exe under Wine following a log that a Windows logger writes while it holds the
file open: LogAppender.exe (LogAppender.cpp), which opens the log to write and to delete it,
sharing it for reading, writing and deleting, appends rows one at a time with a pause, and later
saves a new log over it by a rename and deletes it; a reader that does not share writing and
deleting cannot open the log meanwhile. The window shows the rows as they come (the chart's curve, flat
at first, falls once the new rows are read), after the replacement the new log's content read from
its beginning, and after the deletion what it had read; the program runs on throughout and closes
with exit code 0. The logger is never locked out: it ends with exit code 1 when a write, rename or
delete of its own fails. Run under its own X server and Wine prefix:

    wine_on_x.sh python3 log_wine_follow_test.py WINE fmc-log.exe LogAppender.exe [PICTURES]

Both programs run in the same Wine prefix, so under the same Wine server, which keeps the files'
share modes. PICTURES, where given, is a folder that gets the window's picture at each step.
"""

import os
import select
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import xapp

WINE = None
PROGRAM = None
LOGGER = None
PICTURES = None

# Colours of the chart's probes (logwindow/DryingChart.cpp) as capture() stores a pixel: blue,
# green, red. Probe 1 is blue, probe 3 green.
PROBE_1 = bytes((0xE8, 0x80, 0x35))
PROBE_3 = bytes((0x5F, 0x93, 0x26))

# The logger's pause after each row, in milliseconds: the window looks at the file in between.
ROW_PAUSE = "300"

LOG = "kiln.csv"
# A log with one probe at a steady resistance, its moisture flat at 25.6 %, then drying: from
# 0.5 to 60 MOhm, down to 10.3 % (above the window's target of 8 %, which nothing here reaches).
FIRST_LOG = [
    "Vreme;Otpor 1 (MOhm);Temp;Tip",
    "2024-03-01 00:00;0,50;45;2",
    "2024-03-01 00:20;0,50;45;2",
    "2024-03-01 00:40;0,50;45;2",
    "2024-03-01 01:00;0,50;45;2",
]
FIRST_DRYING = [
    "2024-03-01 01:20;1,0;45;2",
    "2024-03-01 01:40;2,0;45;2",
    "2024-03-01 02:00;5,0;45;2",
    "2024-03-01 02:20;12;45;2",
    "2024-03-01 02:40;30;45;2",
    "2024-03-01 03:00;60;45;2",
]
# The log of the next charge, with three probes, saved over the first by a rename: flat, then
# drying the same way.
NEXT_LOG = [
    "Vreme;Otpor 1 (MOhm);Otpor 2 (MOhm);Otpor 3 (MOhm);Temp;Tip",
    "2024-03-05 00:00;0,50;0,60;0,70;45;2",
    "2024-03-05 00:20;0,50;0,60;0,70;45;2",
    "2024-03-05 00:40;0,50;0,60;0,70;45;2",
]
NEXT_DRYING = [
    "2024-03-05 01:00;1,0;1,2;1,4;45;2",
    "2024-03-05 01:20;2,0;2,4;2,8;45;2",
    "2024-03-05 01:40;5,0;6,0;7,0;45;2",
    "2024-03-05 02:00;12;14;16;45;2",
    "2024-03-05 02:20;30;35;40;45;2",
    "2024-03-05 02:40;60;70;80;45;2",
]

# A flat curve takes a row or two of pixels, and its sample in the legend one more; a curve falling
# from 25.6 % to 10.3 %, more than half of the moisture axis from 0, takes many.
FLAT_ROWS = 6
FALLEN_ROWS = 40
# How far each channel of a pixel may be from the curve's colour: a pixel of the curve mostly
# covered by it; none of the plot's background, band or grid.
NEAR = 48


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def rows_with(picture, colour):
    """The rows of the picture that hold a pixel of the colour (blue, green, red) or near it: a
    curve is drawn smoothed, and a flat one, lying across two rows of pixels, may have no pixel
    of its exact colour."""
    width, height, data = picture
    # Each channel near the colour's, as a 0 or 1 a pixel; the three taken together.
    near = -1
    for channel, value in enumerate(colour):
        table = bytes(1 if abs(v - value) <= NEAR else 0 for v in range(256))
        near &= int.from_bytes(data[channel::4].translate(table), "big")
    hits = near.to_bytes(width * height, "big")
    rows = set()
    at = hits.find(1)
    while at != -1:
        rows.add(at // width)
        at = hits.find(1, (at // width + 1) * width)
    return rows


class Logger:
    """A run of LogAppender.exe, driven through its standard input."""

    def __init__(self, command, folder, env):
        self.errors = tempfile.TemporaryFile()
        self.process = subprocess.Popen(
            command + [windows_path(folder), ROW_PAUSE],
            cwd=folder,
            env=env,
            stdin=subprocess.PIPE,
            stdout=subprocess.PIPE,
            stderr=self.errors,
        )
        # Read unbuffered, a byte at a time: a buffer would hide an answer from select().
        self.answers = self.process.stdout.fileno()

    def send(self, *commands):
        """Gives the logger the commands, one at a time, each done before the next."""
        for command in commands:
            self.process.stdin.write((command + "\n").encode("utf-8"))
            self.process.stdin.flush()
            deadline = time.monotonic() + xapp.TIMEOUT
            answer = b""
            while not answer.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([self.answers], [], [], left)[0]:
                    raise AssertionError(f"the logger did not answer '{command}' in {xapp.TIMEOUT:.0f} s")
                byte = os.read(self.answers, 1)
                if not byte:
                    raise AssertionError(f"the logger ended at '{command}': {self.ended()}")
                answer += byte
            if answer.strip() != b"ok":
                raise AssertionError(f"the logger answered '{command}' with {answer!r}")

    def rows(self, lines):
        self.send(*("row " + line for line in lines))

    def finish(self):
        """Ends the input; the logger closes its file and ends. Returns its exit code."""
        self.process.stdin.close()
        try:
            return self.process.wait(timeout=xapp.TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the logger still runs {xapp.TIMEOUT:.0f} s after its input ended")

    def ended(self):
        code = self.process.wait(timeout=xapp.TIMEOUT)
        self.errors.seek(0)
        return f"exit code {code}, {self.errors.read().decode('utf-8', 'replace').strip()}"

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=xapp.TIMEOUT)
        self.errors.close()


class LogWineFollowTest(xapp.ScreenTestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="fmc-follow-")
        self.sandbox = xapp.Sandbox()
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.addCleanup(self.sandbox.remove)
        self.step = 0

    def keep(self, picture, name):
        """The picture of a step, for a look at what the window showed."""
        self.step += 1
        if PICTURES:
            os.makedirs(PICTURES, exist_ok=True)
            xapp.write_png(os.path.join(PICTURES, f"{self.step}-{name}.png"), picture)

    def wait_for(self, what, window, app, shown):
        """Waits for the window's picture to show what `shown` (of the picture) tells, while the
        program runs, and returns that picture."""
        last = [None]

        def look():
            if app.process.poll() is not None:
                raise AssertionError(f"the program ended with {app.process.returncode}: {app.output()}")
            last[0] = xapp.settled_picture(window)
            return last[0] if shown(last[0]) else None

        try:
            picture = xapp.wait_until(what, look)
        except AssertionError:
            if last[0]:
                self.keep(last[0], what.replace(" ", "-") + "-not-shown")
            raise
        self.keep(picture, what.replace(" ", "-"))
        return picture

    def test_follows_what_a_windows_logger_writes(self):
        # The logger in the environment the program gets.
        env = self.sandbox.env()
        for name, value in xapp.REAL_RUN_ENV.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        logger = Logger([WINE, LOGGER], self.folder, env)
        self.addCleanup(logger.stop)
        # The logger holds the log open from here on, with its first rows written.
        logger.send("create " + LOG)
        logger.rows(FIRST_LOG)

        app = xapp.App([WINE, PROGRAM, windows_path(os.path.join(self.folder, LOG))], self.sandbox, xapp.REAL_RUN_ENV)
        self.addCleanup(app.stop)
        window = app.window(self.screen, f"{LOG} - Zapis sušenja")

        first = self.wait_for("the first rows", window, app, lambda p: rows_with(p, PROBE_1))
        self.assertLessEqual(len(rows_with(first, PROBE_1)), FLAT_ROWS, "the first rows' curve is flat")

        # Rows one at a time, the file held open by the logger all along.
        logger.rows(FIRST_DRYING)
        self.wait_for("the appended rows", window, app, lambda p: len(rows_with(p, PROBE_1)) >= FALLEN_ROWS)

        # The next charge's log written beside it and saved over it by a rename; the logger goes
        # on writing the renamed file.
        logger.send("create kiln.novi")
        logger.rows(NEXT_LOG)
        logger.send(f"rename kiln.novi {LOG}")
        replaced = self.wait_for("the new log", window, app, lambda p: rows_with(p, PROBE_3))
        # Read from its beginning: flat curves, none of the first log's drying.
        self.assertLessEqual(len(rows_with(replaced, PROBE_1)), FLAT_ROWS, "the new log read anew")
        self.assertLessEqual(len(rows_with(replaced, PROBE_3)), FLAT_ROWS, "the new log read anew")

        logger.rows(NEXT_DRYING)
        followed = self.wait_for(
            "rows appended to the new log", window, app, lambda p: len(rows_with(p, PROBE_3)) >= FALLEN_ROWS
        )

        # Deleted while the logger holds it open, so gone once the logger ends. The window says so
        # in its message bar (nothing else in its picture changes meanwhile) and keeps what it read.
        logger.send("delete " + LOG)
        self.assertEqual(logger.finish(), 0, logger.ended())
        xapp.wait_until("the log to be gone", lambda: not os.path.exists(os.path.join(self.folder, LOG)))
        gone = self.wait_for("the deletion noticed", window, app, lambda p: p != followed)
        self.assertGreaterEqual(len(rows_with(gone, PROBE_3)), FALLEN_ROWS, "what was read stays")

        self.screen.request_close(window)
        self.assertEqual(app.wait(), 0, app.output())


if __name__ == "__main__":
    WINE = sys.argv[1]
    PROGRAM = os.path.abspath(sys.argv[2])
    LOGGER = os.path.abspath(sys.argv[3])
    PICTURES = sys.argv[4] if len(sys.argv) > 4 else None
    del sys.argv[1:]
    unittest.main(verbosity=2)
