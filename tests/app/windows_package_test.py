"""The Windows packages as a user gets them, each in a fresh Wine prefix with nothing else:

- both: a folder of licences whose notice names every DLL of the package, and each licence text
  it refers to is there;
- the portable zip: exactly the DLLs its programs load (every DLL in it is imported by one of its
  executables or plugins, every import is in it or part of Windows), and its fmc.exe, unpacked into
  a folder of any name, shows its window and ends with 0; its fmc-log.exe shows a log named on its
  command line;
- the installer, a 64-bit program like its uninstaller: a silent install puts the programs into
  Program Files, a Start-menu entry for each and an entry in the installed programs (version,
  publisher); the log window is offered under "Open with" for .csv files, and the program the user
  had chosen for them stays the default; the installed programs start, the log window by the
  command that "Open with" runs; the uninstaller leaves nothing behind, and of .csv's registration
  exactly what was there before.

    xvfb-run -a python3 windows_package_test.py OBJDUMP PACKAGE_DIR VERSION

Everything, the installer too, runs under Wine's 64-bit loader and server: nothing here is a
32-bit program, and some machines cannot execute one. The program is started in the process that
the test watches.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

import xapp

OBJDUMP = PACKAGE_DIR = VERSION = None
WINE64 = "/usr/lib/wine/wine64"
WINESERVER64 = "/usr/lib/wine/wineserver64"
DISPLAY_NAME = "Ravnotežna vlaga"
LOG_DISPLAY_NAME = "Zapis sušenja"
LOG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs", "kiln-example.csv")
PUBLISHER = "VELDO Zozerivuzu"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\fmc"
CLASSES = r"HKLM\Software\Classes"
LOG_TYPE = "rs.veldo.fmc.log.csv"


def windows_path(path):
    """A Linux path as a Windows program sees it, on Wine's drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class WinePrefix:
    """A fresh Wine prefix in a folder of its own; the environment has no WINEPATH, so a program
    finds only the DLLs beside it and those of Windows. Its steps run one after the other, each
    once the previous one's Wine server has ended: a program that starts while the server is
    ending loses its connection."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="fmc-wine-package-")
        self.env = dict(os.environ)
        for name in list(self.env):
            if name.startswith("WINEQT_") or name == "WINEPATH":
                del self.env[name]
        self.env.update({"WINEPREFIX": os.path.join(self.root, "prefix"), "WINEARCH": "win64",
                         "WINELOADER": WINE64, "WINESERVER": WINESERVER64,
                         "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"})
        self.run([WINE64, "wineboot", "--init"])
        self.drive_c = os.path.join(self.env["WINEPREFIX"], "drive_c")

    def run(self, command, **kwargs):
        """Runs a command and waits until every program it started has ended."""
        done = subprocess.run(command, env=self.env, capture_output=True, timeout=300, **kwargs)
        self.wait()
        return done

    def wait(self):
        """Waits until every program of this prefix has ended, and its Wine server with them."""
        subprocess.run([WINESERVER64, "-w"], env=self.env, capture_output=True, timeout=300)

    def registry(self, key):
        """The string values of a registry key (not of its subkeys) as {name: data}, the default
        value named "", or None when there is no such key. Read from an export, which is UTF-16
        (reg query prints in the console's code page)."""
        exported = os.path.join(self.root, "key.reg")
        done = self.run([WINE64, "reg", "export", key, windows_path(exported), "/y"])
        if done.returncode != 0 or not os.path.exists(exported):
            return None
        with open(exported, encoding="utf-16") as f:
            text = f.read()
        os.remove(exported)
        own = re.split(r"(?m)^\[", text)[1]  # the key's own section, before its first subkey's
        values = re.findall(r'(?m)^(?:"((?:[^"\\]|\\.)*)"|(@))="((?:[^"\\]|\\.)*)"', own)
        unescape = lambda t: re.sub(r"\\(.)", r"\1", t)
        return {unescape(name): unescape(data) for name, _, data in values}

    def set_registry(self, key, name, data):
        """Sets a string value of a registry key (name "" for its default value)."""
        value = ["/ve"] if name == "" else ["/v", name]
        done = self.run([WINE64, "reg", "add", key, *value, "/d", data, "/f"])
        assert done.returncode == 0, done.stderr

    def show_and_close(self, test, command, caption=xapp.CAPTION):
        """Starts a program (a command: the program and its arguments), expects its window with
        the caption, closes it and expects exit code 0. The calculator's window has its designed
        size."""
        sandbox = xapp.Sandbox()
        env = {name: self.env.get(name)
               for name in ("WINEPREFIX", "WINEARCH", "WINEPATH", "WINELOADER", "WINESERVER")}
        env.update({name: None for name in os.environ if name.startswith("WINEQT_")})
        app = xapp.App([WINE64, *command], sandbox, env)
        screen = xapp.Screen()
        try:
            window = app.window(screen, caption)
            if caption == xapp.CAPTION:
                _, _, width, height = screen.client_geometry(window)
                test.assertEqual((width, height), xapp.designed_client_area()[2:])
            screen.request_close(window)
            test.assertEqual(app.wait(), 0, app.output())
        finally:
            app.stop()
            screen.close()
            sandbox.remove()
        self.wait()

    def remove(self):
        subprocess.run([WINESERVER64, "-k"], env=self.env, capture_output=True, timeout=300)
        shutil.rmtree(self.root, ignore_errors=True)


def imports(path):
    """The DLL names a Windows executable or DLL imports, in lower case."""
    dump = subprocess.run([OBJDUMP, "-p", path], check=True, capture_output=True, text=True).stdout
    return {name.lower() for name in re.findall(r"DLL Name: (\S+)", dump)}


def machine(path):
    """The architecture a Windows executable is made for, as objdump names its file format."""
    dump = subprocess.run([OBJDUMP, "-f", path], check=True, capture_output=True, text=True).stdout
    return re.search(r"file format (\S+)", dump).group(1)


def check_notices(test, folder):
    """The licence folder of an installed or unpacked package: its notice names every DLL of the
    package by its path there, and every licence text that it names is in the folder."""
    licences = os.path.join(folder, "licenses")
    with open(os.path.join(licences, "THIRD-PARTY-NOTICES.txt"), encoding="utf-8") as f:
        notice = f.read()
    dlls = [os.path.relpath(os.path.join(d, f), folder).replace(os.sep, "/")
            for d, _, files in os.walk(folder) for f in files if f.lower().endswith(".dll")]
    test.assertTrue(dlls)
    for dll in dlls:
        test.assertRegex(notice, r"(?m)^DLLs: (.*, )?" + re.escape(dll) + r"(,|$)",
                         f"{dll} is not named in the notice")
    named = set(re.findall(r"[\w./+-]+\.txt", notice))
    test.assertIn("Qt-LGPL-3.0-only.txt", named)
    for text in named:
        test.assertTrue(os.path.isfile(os.path.join(licences, text)), f"{text} is missing")
    for component in ("Qt ", "Freetype", "HarfBuzz", "PCRE2", "zlib", "libpng", "GCC run-time",
                      "winpthreads"):
        test.assertIn(component.lower(), notice.lower())
    test.assertIn("Debian source package qt6-base", notice)


class ZipTest(unittest.TestCase):
    def setUp(self):
        self.prefix = WinePrefix()

    def tearDown(self):
        self.prefix.remove()

    def test_portable_folder(self):
        (archive,) = glob.glob(os.path.join(PACKAGE_DIR, f"fmc-{VERSION}-win64.zip"))
        folder = os.path.join(self.prefix.drive_c, "Alati za drvo")
        with zipfile.ZipFile(archive) as z:
            z.extractall(folder)
        (top,) = os.listdir(folder)
        program = os.path.join(folder, top, "fmc.exe")
        self.assertTrue(os.path.isfile(program))

        # Exactly the DLLs that are needed: each one shipped is imported by a shipped binary, each
        # import is shipped or found among Windows' own DLLs.
        binaries = [os.path.join(d, f) for d, _, files in os.walk(os.path.join(folder, top))
                    for f in files if f.lower().endswith((".exe", ".dll"))]
        shipped = {os.path.basename(b).lower() for b in binaries if b.lower().endswith(".dll")}
        plugins = {b for b in binaries if os.path.dirname(b) != os.path.join(folder, top)}
        system32 = {f.lower() for f in os.listdir(os.path.join(self.prefix.drive_c, "windows", "system32"))}
        needed = set()
        for binary in binaries:
            for name in imports(binary):
                needed.add(name)
                # api-ms-win-... names are API sets, which the Windows loader maps onto its own
                # DLLs; they are no files.
                self.assertTrue(name in shipped or name in system32 or name.startswith("api-ms-win-"),
                                f"{os.path.basename(binary)} imports {name}, which is missing")
        plugin_names = {os.path.basename(p).lower() for p in plugins}
        self.assertEqual(shipped - needed - plugin_names, set(), "DLLs that nothing imports")
        self.assertEqual(sorted(os.path.relpath(p, os.path.join(folder, top)) for p in plugins),
                         ["platforms/qwindows.dll", "styles/qwindowsvistastyle.dll"])

        check_notices(self, os.path.join(folder, top))
        self.prefix.show_and_close(self, [program])
        self.prefix.show_and_close(self, [os.path.join(folder, top, "fmc-log.exe"), windows_path(LOG)],
                                   f"kiln-example.csv - {LOG_DISPLAY_NAME}")

        # The converter beside it converts a log without a display.
        converted = self.prefix.run([WINE64, os.path.join(folder, top, "fmc-convert.exe"), "--quiet"],
                                    input=b"otpor;temp;tip\r\n10k;0;3\r\n")
        self.assertEqual(converted.returncode, 0, converted.stderr)
        lines = converted.stdout.decode("utf-8").splitlines()
        self.assertEqual(len(lines), 2, lines)
        self.assertTrue(lines[1].startswith("10k;0;3;98,2"), lines)


class InstallerTest(unittest.TestCase):
    def setUp(self):
        self.prefix = WinePrefix()

    def tearDown(self):
        self.prefix.remove()

    def files(self):
        return {os.path.relpath(os.path.join(d, f), self.prefix.drive_c)
                for d, _, files in os.walk(self.prefix.drive_c) for f in files}

    def test_install_start_uninstall(self):
        (setup,) = glob.glob(os.path.join(PACKAGE_DIR, f"fmc-{VERSION}-win64-setup.exe"))
        self.assertEqual(machine(setup), "pei-x86-64")
        # The user's own program for .csv files, which must stay the default.
        self.prefix.set_registry(CLASSES + r"\.csv", "", "Excel.CSV")
        self.prefix.set_registry(CLASSES + r"\.csv\OpenWithProgids", "Excel.CSV", "")
        csv_before = self.prefix.registry(CLASSES + r"\.csv")
        before = self.files()
        done = self.prefix.run([WINE64, setup, "/S"])
        self.assertEqual(done.returncode, 0, done.stderr.decode("utf-8", "replace"))

        folder = os.path.join(self.prefix.drive_c, "Program Files", DISPLAY_NAME)
        program = os.path.join(folder, "fmc.exe")
        self.assertTrue(os.path.isfile(program), f"installed: {sorted(self.files() - before)}")
        for name in (DISPLAY_NAME, LOG_DISPLAY_NAME):
            shortcuts = [f for f in self.files() - before
                         if "Start Menu" in f and f.endswith(f"{name}.lnk")]
            self.assertTrue(shortcuts, f"a Start-menu entry named {name}")
        entry = self.prefix.registry(UNINSTALL_KEY)
        self.assertIsNotNone(entry, "an entry in the installed programs")
        self.assertEqual(entry.get("DisplayName"), DISPLAY_NAME)
        self.assertEqual(entry.get("DisplayVersion"), VERSION)
        self.assertEqual(entry.get("Publisher"), PUBLISHER)

        self.assertEqual(machine(os.path.join(folder, "Uninstall.exe")), "pei-x86-64")
        check_notices(self, folder)
        self.prefix.show_and_close(self, [program])

        # "Open with": the log window's file type, listed for .csv beside the user's program,
        # which stays the default; the program's own entry names the type it opens.
        log_program = os.path.join(folder, "fmc-log.exe")
        self.assertTrue(os.path.isfile(log_program))
        open_command = self.prefix.registry(CLASSES + rf"\{LOG_TYPE}\shell\open\command")
        self.assertEqual(open_command, {"": r'"C:\Program Files\Ravnotežna vlaga\fmc-log.exe" "%1"'})
        self.assertEqual(self.prefix.registry(CLASSES + rf"\{LOG_TYPE}"), {"": LOG_DISPLAY_NAME})
        self.assertEqual(self.prefix.registry(CLASSES + r"\.csv\OpenWithProgids"),
                         {"Excel.CSV": "", LOG_TYPE: ""})
        self.assertEqual(self.prefix.registry(CLASSES + r"\.csv"), csv_before, "the default program")
        application = CLASSES + r"\Applications\fmc-log.exe"
        self.assertEqual(self.prefix.registry(application), {"FriendlyAppName": LOG_DISPLAY_NAME})
        self.assertEqual(self.prefix.registry(application + r"\SupportedTypes"), {".csv": ""})
        self.assertEqual(self.prefix.registry(application + r"\shell\open\command"), open_command)
        # The command as Explorer runs it for a chosen file.
        program_path = re.fullmatch(r'"([^"]+)" "%1"', open_command[""]).group(1)
        self.prefix.show_and_close(self, [program_path, windows_path(LOG)],
                                   f"kiln-example.csv - {LOG_DISPLAY_NAME}")

        # The uninstaller copies itself away and runs from there; wait for all of it to end.
        done = self.prefix.run([WINE64, os.path.join(folder, "Uninstall.exe"), "/S"])
        self.assertEqual(done.returncode, 0)
        xapp.wait_until("the uninstaller to finish", lambda: not os.path.exists(folder))
        left = {f for f in self.files() - before if not f.startswith(("windows", "users"))}
        left |= {f for f in self.files() - before if DISPLAY_NAME in f or "fmc" in f.lower()}
        self.assertEqual(left, set(), "files the uninstaller left behind")
        self.assertIsNone(self.prefix.registry(UNINSTALL_KEY), "the installed-programs entry")
        self.assertIsNone(self.prefix.registry(CLASSES + rf"\{LOG_TYPE}"), "the log file type")
        self.assertIsNone(self.prefix.registry(application), "the log window's own entry")
        self.assertEqual(self.prefix.registry(CLASSES + r"\.csv\OpenWithProgids"), {"Excel.CSV": ""})
        self.assertEqual(self.prefix.registry(CLASSES + r"\.csv"), csv_before, "the default program")


if __name__ == "__main__":
    OBJDUMP, PACKAGE_DIR, VERSION = sys.argv[1:4]
    del sys.argv[1:4]
    unittest.main(verbosity=2)
