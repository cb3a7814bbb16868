"""The real program on an X server: starts it in a sandbox of its own and talks to its window.

Every wait is bounded by TIMEOUT; a run that exceeds it fails the test instead of hanging it.
"""

import os
import shutil
import struct
import subprocess
import tempfile
import time
import unittest
import zlib
import xml.etree.ElementTree as ET

from Xlib import XK, X, Xatom, display, error, protocol
from Xlib.ext import xtest

CAPTION = "Ravnotežna vlaga"
TIMEOUT = 30.0  # seconds; generous, for sanitizer builds on a busy machine
# Leaks inside system libraries that a sanitizer build would report at exit.
LEAK_SUPPRESSIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")

# A real program's run as its users have it (App's env): real windows, not the offscreen platform
# the window tests use, also under Wine (which hands Qt the WINEQT_ variables); numbers in a
# Serbian (Latin) user locale, as most of its users have. Under Wine nothing is written into the
# home folder: neither Mesa's shader cache nor menu and file-type entries (winemenubuilder).
REAL_RUN_ENV = {
    "QT_QPA_PLATFORM": None,
    "WINEQT_QPA_PLATFORM": None,
    "WINEQT_QPA_FONTDIR": None,
    "LC_ALL": "sr_RS.UTF-8@latin",
    "LANG": "sr_RS.UTF-8@latin",
    "MESA_SHADER_CACHE_DISABLE": "true",
    "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
}


# The window's layout, which says where the window stands and how large its client area is.
FORM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "window", "UMC.ui")


def designed_client_area(form=FORM):
    """The client area's left, top, width and height as the layout gives them: its stored place
    on the screen (with no window manager the frame is the client area) and its size."""
    window = ET.parse(form).getroot().find("widget")
    properties = {p.get("name"): p for p in window.findall("property")}
    place = properties["storedPosition"].find("point")
    size = properties["geometry"].find("rect")
    return (
        int(place.findtext("x")),
        int(place.findtext("y")),
        int(size.findtext("width")),
        int(size.findtext("height")),
    )


def wait_until(what, predicate, timeout=TIMEOUT):
    """Polls predicate until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what} after {timeout:.0f} s")
        time.sleep(0.05)


class Sandbox:
    """A temporary home, working directory and XDG directories for runs of the program, so that
    a test can show that a run leaves them as they were."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="fmc-sandbox-")
        self.unset = []  # variables of the surrounding environment the runs go without
        self.home = os.path.join(self.root, "home")
        self.cwd = os.path.join(self.root, "work")
        self.runtime = os.path.join(self.root, "runtime")
        for path in (self.home, self.cwd):
            os.makedirs(path)
        # Qt expects a private runtime directory and makes one in /tmp when there is none.
        os.makedirs(self.runtime, mode=0o700)
        # Something of the user's own in each place, as on a real machine.
        for path in (self.home, self.cwd):
            with open(os.path.join(path, "notes.txt"), "w", encoding="utf-8") as f:
                f.write("vlaga 12.5\n")
        # What the sandbox holds before any run, for ScreenTestCase.assert_sandbox_untouched.
        self.initial = self.listing()

    def env(self):
        env = dict(os.environ)
        for name in ["LANGUAGE"] + self.unset:
            env.pop(name, None)
        env.update(
            {
                "HOME": self.home,
                "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
                "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
                "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"),
                "XDG_STATE_HOME": os.path.join(self.home, ".local", "state"),
                "XDG_RUNTIME_DIR": self.runtime,
                # The caption is not ASCII; the program runs in a UTF-8 locale.
                "LC_ALL": "C.UTF-8",
                "LANG": "C.UTF-8",
            }
        )
        # Leak detection stays as the surrounding environment sets it (ASAN_OPTIONS).
        lsan = env.get("LSAN_OPTIONS", "")
        env["LSAN_OPTIONS"] = (lsan + ":" if lsan else "") + "suppressions=" + LEAK_SUPPRESSIONS
        return env

    def listing(self):
        """Every file and directory under the sandbox with its kind, size and modification time."""
        entries = []
        for top, dirs, files in os.walk(self.root):
            for name in dirs + files:
                path = os.path.join(top, name)
                st = os.lstat(path)
                entries.append((os.path.relpath(path, self.root), st.st_mode, st.st_size, st.st_mtime_ns))
        st = os.lstat(self.root)
        entries.append((".", st.st_mode, st.st_size, st.st_mtime_ns))
        return sorted(entries)

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Screen:
    """The X server given by DISPLAY."""

    def __init__(self):
        self.dpy = display.Display()
        self.root = self.dpy.screen().root
        self.atom = self.dpy.intern_atom

    def close(self):
        self.dpy.close()

    def _children(self, window):
        try:
            return window.query_tree().children
        except error.XError:
            return []

    def _text_property(self, window, name):
        prop = window.get_full_property(self.atom(name), X.AnyPropertyType)
        if prop is None:
            return None
        value = prop.value
        return value.decode("utf-8") if isinstance(value, bytes) else value

    def caption(self, window):
        """The window's title as the desktop shows it: _NET_WM_NAME, else WM_NAME."""
        return self._text_property(window, "_NET_WM_NAME") or self._text_property(window, "WM_NAME")

    def pid(self, window):
        prop = window.get_full_property(self.atom("_NET_WM_PID"), Xatom.CARDINAL)
        return prop.value[0] if prop else None

    def shown_windows(self, caption):
        """The mapped windows with this caption, anywhere in the tree."""
        found = []
        pending = list(self._children(self.root))
        while pending:
            window = pending.pop()
            try:
                if window.get_attributes().map_state == X.IsViewable and self.caption(window) == caption:
                    found.append(window)
            except error.XError:
                continue  # went away while we looked
            pending.extend(self._children(window))
        return found

    def client_geometry(self, window):
        """Left, top (on the screen), width and height of the window's client area."""
        geometry = window.get_geometry()
        origin = self.root.translate_coords(window, 0, 0)
        return (origin.x, origin.y, geometry.width, geometry.height)

    def wm_class(self, window):
        """(instance, class) of WM_CLASS."""
        return window.get_wm_class()

    def icons(self, window):
        """The images of _NET_WM_ICON as (width, height, ARGB pixels)."""
        prop = window.get_full_property(self.atom("_NET_WM_ICON"), Xatom.CARDINAL)
        if prop is None:
            return []
        data = list(prop.value)
        images = []
        while len(data) >= 2:
            width, height = data[0], data[1]
            images.append((width, height, data[2 : 2 + width * height]))
            data = data[2 + width * height :]
        return images

    def request_close(self, window):
        """What a window manager sends for the close button or Alt+F4: WM_DELETE_WINDOW."""
        event = protocol.event.ClientMessage(
            window=window,
            client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]),
        )
        window.send_event(event, event_mask=X.NoEventMask)
        self.dpy.flush()

    def give_keyboard(self, window):
        """What a window manager does when the user clicks a window: gives it the keyboard's
        input focus (with no window manager, the server's focus follows the pointer)."""
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.dpy.sync()

    def press(self, key, *modifiers):
        """Presses and releases a key on the server's keyboard (XTEST), as the user does, with
        the modifiers held; keys and modifiers by their X names ("Tab", "Down", "d", "Shift_L")."""
        codes = [self._keycode(name) for name in modifiers + (key,)]
        for code in codes:
            xtest.fake_input(self.dpy, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.dpy, X.KeyRelease, code)
        self.dpy.sync()

    def _keycode(self, name):
        code = self.dpy.keysym_to_keycode(XK.string_to_keysym(name))
        if not code:
            raise AssertionError(f"the keyboard has no key {name!r}")
        return code

    def is_shown(self, window):
        try:
            return window.get_attributes().map_state == X.IsViewable
        except error.XError:
            return False


class ScreenTestCase(unittest.TestCase):
    """Test cases that share one connection to the X server, as self.screen."""

    @classmethod
    def setUpClass(cls):
        cls.screen = Screen()

    @classmethod
    def tearDownClass(cls):
        cls.screen.close()

    def assert_sandbox_untouched(self, sandbox, written=()):
        """The runs in the sandbox wrote nothing into its home and working directories: every
        file and directory as it was when the sandbox was made, but for the files `written`
        (paths within the sandbox, such as a program's own settings) and the folders holding
        them."""
        self.maxDiff = None
        allowed = set()
        for path in written:
            while path:
                allowed.add(path)
                path = os.path.dirname(path)
        allowed.add(".")

        def others(listing):
            return [entry for entry in listing if not written or entry[0] not in allowed]

        self.assertEqual(
            others(sandbox.listing()), others(sandbox.initial), "the run changed its home or working directory"
        )


class App:
    """One run of the program's executable in a sandbox."""

    def __init__(self, executable, sandbox, env=None):
        """executable: the program's path, or a command (a list) that runs it, e.g. through Wine;
        env: variables to set or, with the value None, to remove from the sandbox's environment."""
        self.log = tempfile.TemporaryFile()
        command = list(executable) if isinstance(executable, (list, tuple)) else [executable]
        environment = sandbox.env()
        for name, value in (env or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        self.process = subprocess.Popen(
            command,
            cwd=sandbox.cwd,
            env=environment,
            stdin=subprocess.DEVNULL,
            stdout=self.log,
            stderr=subprocess.STDOUT,
        )

    def window(self, screen, caption=CAPTION):
        """Waits for this run's window, found by its caption, and returns it."""

        def mine():
            for window in screen.shown_windows(caption):
                if screen.pid(window) == self.process.pid:
                    return window
            if self.process.poll() is not None:
                raise AssertionError(f"the program ended with {self.process.returncode}: {self.output()}")
            return None

        return wait_until(f"the window '{caption}' of process {self.process.pid}", mine)

    def wait(self):
        """Waits for the process to end and returns its exit code."""
        try:
            return self.process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"the program still runs {TIMEOUT:.0f} s after the close request")

    def output(self):
        self.log.seek(0)
        return self.log.read().decode("utf-8", "replace")

    def stop(self):
        """Ends a run that a failed test left behind."""
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait(timeout=TIMEOUT)
        self.log.close()


def capture(window):
    """The window's client area: width, height and 32-bit BGRX pixels (Xvfb's depth 24)."""
    geometry = window.get_geometry()
    image = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF)
    return geometry.width, geometry.height, image.data


def settled_picture(window):
    """The window's picture once it is painted: two captures in a row agree and show more than
    one colour."""
    previous = [None]

    def settled():
        current = capture(window)
        pixels = current[2]
        painted = len(set(pixels[i : i + 4] for i in range(0, len(pixels), 4))) > 1
        done = current == previous[0] and painted
        previous[0] = current
        return current if done else None

    return wait_until("the window's picture to settle", settled)


def write_png(path, picture):
    """Writes a picture from capture() as an 8-bit RGB PNG file."""
    width, height, data = picture
    rows = []
    for y in range(height):
        row = bytearray(b"\0")  # PNG filter: none
        for x in range(width):
            b, g, r = data[(y * width + x) * 4 : (y * width + x) * 4 + 3]
            row += bytes((r, g, b))
        rows.append(bytes(row))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(b"".join(rows), 9)))
        f.write(chunk(b"IEND", b""))
