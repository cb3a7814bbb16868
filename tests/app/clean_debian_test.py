"""The package on a clean Debian 12: a minimal root made by debootstrap from Debian's archive
(the mirror of this machine's apt sources), into which apt installs the package and only what it
depends on. The program, started in that root on this test's X server, must show its captions
exactly as docs/screenshot.png shows them: the same face, the same places, pixel for pixel.

Opt-in, since it downloads about 150 MB and takes several minutes: FMC_TEST_CLEAN_DEBIAN=1.
Without it the test reports itself skipped (exit code 77). Run under its own X server:

    xvfb-run -a python3 clean_debian_test.py PACKAGE_SCRIPT WORKDIR SCREENSHOT
"""

import contextlib
import glob
import os
import shutil
import subprocess
import sys
import unittest

from Xlib import X

import pngfile
import xapp

ARGS = None  # the package script, a work directory, the reference screenshot
SKIPPED = 77
CHROOT = shutil.which("chroot", path=os.environ.get("PATH", "") + ":/usr/sbin:/sbin")

# The captions of the labelled edits: the columns between the control on a caption's left (or
# the window's edge) and its edit, in the edits' rows.
CAPTIONS = {"Temp [°C]": (0, 56), "Coef": (125, 168), "Otpor [Ohm]": (229, 303), "EMC [%]": (373, 456)}
CAPTION_ROWS = (48, 69)


def debian_mirror():
    """The first Debian archive that this machine's apt sources name for bookworm, if any."""
    candidates = []
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*")):
        try:
            with open(path, encoding="utf-8") as f:
                lines = f.read().splitlines()
        except OSError:
            continue
        uris, suites = [], []
        for line in lines + [""]:
            words = line.split("#")[0].split()
            if words[:1] == ["deb"]:
                rest = [w for w in words[1:] if not w.startswith("[")]
                if len(rest) >= 2 and rest[1] == "bookworm":
                    candidates.append(rest[0])
            elif words[:1] == ["URIs:"]:
                uris = words[1:]
            elif words[:1] == ["Suites:"]:
                suites = words[1:]
            elif not words:  # end of a deb822 stanza
                if "bookworm" in suites:
                    candidates.extend(uris)
                uris, suites = [], []
    return candidates[0] if candidates else None


def capture(window):
    """The client area's pixels as (r, g, b), row by row (Xvfb's 32-bit BGRX)."""
    geometry = window.get_geometry()
    data = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF).data
    pixels = [(data[i + 2], data[i + 1], data[i]) for i in range(0, len(data), 4)]
    return geometry.width, pixels


def caption_block(width, pixels, columns):
    return [pixels[y * width + columns[0] : y * width + columns[1]] for y in range(*CAPTION_ROWS)]


def ink_extent(block, left):
    """Left and right column of the caption's text: its dark pixels."""
    columns = [left + x for row in block for x, p in enumerate(row) if sum(p) < 3 * 160]
    return (min(columns), max(columns)) if columns else None


class CleanDebianTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        script, workdir, cls.screenshot = ARGS
        shutil.rmtree(workdir, ignore_errors=True)
        os.makedirs(workdir)
        made = subprocess.run([script, os.path.join(workdir, "build")], check=True,
                              stdout=subprocess.PIPE, text=True)
        package = made.stdout.strip().splitlines()[-1]

        cls.root = os.path.join(workdir, "root")
        mirror = debian_mirror()
        subprocess.run(["debootstrap", "--variant=minbase", "bookworm", cls.root]
                       + ([mirror] if mirror else []), check=True, stdout=subprocess.DEVNULL)
        shutil.copy("/etc/resolv.conf", os.path.join(cls.root, "etc/resolv.conf"))
        shutil.copy(package, os.path.join(cls.root, "tmp"))
        env = {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "DEBIAN_FRONTEND": "noninteractive",
               "LC_ALL": "C.UTF-8"}
        cls.chroot(["apt-get", "update", "-q"], env)
        cls.chroot(["apt-get", "install", "-y", "-q", "--no-install-recommends",
                    "/tmp/" + os.path.basename(package)], env)

    @classmethod
    def chroot(cls, command, env, **kwargs):
        return subprocess.run([CHROOT, cls.root] + command, env=env, check=True, **kwargs)

    def installed(self, name):
        result = subprocess.run([CHROOT, self.root, "dpkg-query", "-W", "-f=${Status}", name],
                                capture_output=True, text=True)
        return result.stdout == "install ok installed"

    def display_env(self):
        """The environment of a program in the root on this test's X server, which it reaches
        through its abstract socket (shared with the root) and the authority file that xvfb-run
        made, copied into the root."""
        home = os.path.join(self.root, "tmp/home")
        runtime = os.path.join(self.root, "tmp/runtime")
        os.makedirs(home, exist_ok=True)
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env = {"PATH": "/usr/bin:/bin", "DISPLAY": os.environ["DISPLAY"], "HOME": "/tmp/home",
               "XDG_RUNTIME_DIR": "/tmp/runtime", "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"}
        if os.environ.get("XAUTHORITY"):
            shutil.copy(os.environ["XAUTHORITY"], os.path.join(self.root, "tmp/xauthority"))
            env["XAUTHORITY"] = "/tmp/xauthority"
        return env

    @contextlib.contextmanager
    def window_of(self, command, caption):
        """Starts a program of the root (a command) on this test's X server and yields the screen,
        its window with the caption, and its process; ends what is left of it afterwards."""
        env = self.display_env()
        screen = xapp.Screen()
        log = open(os.path.join(self.root, "tmp", os.path.basename(command[0]) + ".log"), "w+b")
        process = subprocess.Popen([CHROOT, self.root] + command, env=env, stdout=log,
                                   stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        try:
            shown = xapp.wait_until(f"the window '{caption}'", lambda: screen.shown_windows(caption)
                                    or process.poll() is not None)
            log.seek(0)
            self.assertIsNone(process.poll(), log.read().decode("utf-8", "replace"))
            yield screen, shown[0], process
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            log.close()
            screen.close()

    def test_window_shows_its_captions_as_the_screenshot(self):
        self.assertTrue(self.installed("fmc"))
        # The window's face came with the package (the font configuration brings DejaVu too).
        self.assertTrue(self.installed("fonts-liberation2"))
        with self.window_of(["/usr/bin/fmc"], xapp.CAPTION) as (screen, window, process):
            self.assertEqual(screen.client_geometry(window)[2:], (515, 130))
            width, height, reference = pngfile.read(self.screenshot)
            reference = [p[:3] for p in reference]

            def same_captions():
                shown_width, shown = capture(window)
                return all(caption_block(shown_width, shown, c) == caption_block(width, reference, c)
                           for c in CAPTIONS.values())

            try:
                xapp.wait_until("the captions as in the screenshot", same_captions, timeout=10)
            except AssertionError:
                shown_width, shown = capture(window)
                for text, columns in CAPTIONS.items():
                    with self.subTest(caption=text):
                        self.assertEqual(
                            ink_extent(caption_block(shown_width, shown, columns), columns[0]),
                            ink_extent(caption_block(width, reference, columns), columns[0]))
                raise
            screen.request_close(window)
            self.assertEqual(process.wait(timeout=xapp.TIMEOUT), 0)

    def test_log_window_shows_a_log(self):
        """What the package brings suffices for the log window too: it shows the example log
        named on its command line and ends with 0 when closed."""
        shutil.copy(os.path.join(os.path.dirname(self.screenshot), "kiln-example.csv"),
                    os.path.join(self.root, "tmp/kiln-example.csv"))
        with self.window_of(["/usr/bin/fmc-log", "/tmp/kiln-example.csv"],
                            "kiln-example.csv - Zapis sušenja") as (screen, window, process):
            screen.request_close(window)
            self.assertEqual(process.wait(timeout=xapp.TIMEOUT), 0)

if __name__ == "__main__":
    if os.environ.get("FMC_TEST_CLEAN_DEBIAN") != "1":
        print("skipped: set FMC_TEST_CLEAN_DEBIAN=1 to install the package on a clean Debian 12 root")
        sys.exit(SKIPPED)
    ARGS = [os.path.abspath(a) for a in sys.argv[1:4]]
    del sys.argv[1:4]
    unittest.main(verbosity=2)
