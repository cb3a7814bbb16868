"""The program under a Wayland compositor: the application id it gives its window is the id of
its desktop entry, so the compositor finds the entry's name and icon for the window. Weston runs
headless in a runtime directory of its own; the Wayland client library logs each request the
program sends (WAYLAND_DEBUG), among them xdg_toplevel.set_app_id.

    python3 wayland_test.py WESTON EXECUTABLE DESKTOP_ENTRY
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

ARGS = None  # weston, the program, its desktop entry
TIMEOUT = 30.0  # seconds; generous, for sanitizer builds on a busy machine
SOCKET = "fmc-test"


def wait_until(what, predicate):
    deadline = time.monotonic() + TIMEOUT
    while not predicate():
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what} after {TIMEOUT:.0f} s")
        time.sleep(0.05)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


class WaylandAppIdTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="fmc-wayland-")
        self.runtime = os.path.join(self.root, "runtime")
        self.home = os.path.join(self.root, "home")
        os.makedirs(self.runtime, mode=0o700)
        os.makedirs(self.home)
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)
        self.env.update({"XDG_RUNTIME_DIR": self.runtime, "HOME": self.home,
                         "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"})
        self.processes = []
        self.logs = []

    def tearDown(self):
        for process in reversed(self.processes):
            stop(process)
        for log in self.logs:
            log.close()
        shutil.rmtree(self.root, ignore_errors=True)

    def start(self, command, env):
        log = tempfile.TemporaryFile()
        self.logs.append(log)
        process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT, cwd=self.root)
        self.processes.append(process)
        return process, log

    @staticmethod
    def text(log):
        log.seek(0)
        return log.read().decode("utf-8", "replace")

    def test_app_id_is_the_desktop_entry_id(self):
        weston, program, entry = ARGS
        desktop_id = os.path.basename(entry).removesuffix(".desktop")
        compositor, compositor_log = self.start(
            [weston, "--backend=headless-backend.so", "--shell=kiosk-shell.so",
             f"--socket={SOCKET}", "--idle-time=0"], self.env)
        socket = os.path.join(self.runtime, SOCKET)
        wait_until("the compositor's socket", lambda: os.path.exists(socket) or compositor.poll() is not None)
        self.assertIsNone(compositor.poll(), self.text(compositor_log))

        env = dict(self.env, WAYLAND_DISPLAY=SOCKET, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
        app, app_log = self.start([program], env)
        app_ids = lambda: re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', self.text(app_log))
        wait_until("the window's application id", lambda: app_ids() or app.poll() is not None)
        self.assertIsNone(app.poll(), f"the program ended: {self.text(app_log)[-2000:]}")
        self.assertEqual(app_ids(), [desktop_id])
        # The same window carries the caption.
        self.assertIn('set_title("Ravnotežna vlaga")', self.text(app_log))


if __name__ == "__main__":
    ARGS = [os.path.abspath(a) if os.sep in a else a for a in sys.argv[1:4]]
    del sys.argv[1:4]
    unittest.main(verbosity=2)
