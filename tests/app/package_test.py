"""The Debian package: built by cpack from the build tree, it names the Qt run-time libraries it
needs, carries the program with its menu entry, icon and AppStream metadata, and the program it
installs starts and closes. Run under its own X server:

    xvfb-run -a python3 package_test.py CPACK CPackConfig.cmake VERSION WORKDIR
"""

import configparser
import glob
import os
import shutil
import struct
import subprocess
import sys
import unittest
import xml.etree.ElementTree as ET

import xapp

ARGS = None  # cpack, its configuration, the project's version, work directory

APP_ID = "rs.veldo.fmc"
FILES = {
    "program": "usr/bin/fmc",
    "menu entry": f"usr/share/applications/{APP_ID}.desktop",
    "metadata": f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    "icon": f"usr/share/icons/hicolor/64x64/apps/{APP_ID}.png",
}


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cpack, config, cls.version, workdir = ARGS
        shutil.rmtree(workdir, ignore_errors=True)
        os.makedirs(workdir)
        subprocess.run([cpack, "--config", config, "-G", "DEB", "-B", workdir], check=True)
        packages = glob.glob(os.path.join(workdir, "*.deb"))
        if len(packages) != 1:
            raise AssertionError(f"cpack made {packages}, expected one .deb")
        cls.package = packages[0]
        cls.root = os.path.join(workdir, "root")
        subprocess.run(["dpkg-deb", "--extract", cls.package, cls.root], check=True)

    def field(self, name):
        return subprocess.run(
            ["dpkg-deb", "--field", self.package, name], check=True, capture_output=True, text=True
        ).stdout.strip()

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "fmc")
        self.assertEqual(self.field("Version"), self.version)
        depends = [d.split()[0] for d in self.field("Depends").split(",")]
        for needed in ("libqt6widgets6", "libqt6gui6", "libqt6core6", "qt6-qpa-plugins"):
            self.assertIn(needed, depends)

    def test_files_fit_together(self):
        for what, path in FILES.items():
            self.assertTrue(os.path.isfile(os.path.join(self.root, path)), f"{what}: {path}")
        self.assertTrue(os.access(os.path.join(self.root, FILES["program"]), os.X_OK))

        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(os.path.join(self.root, FILES["menu entry"]), encoding="utf-8")
        desktop = entry["Desktop Entry"]
        self.assertEqual(desktop["Name"], "Ravnotežna vlaga")
        self.assertEqual(desktop["Comment"], "Konverzija otpornosti u vlagu drveta")
        self.assertEqual("usr/bin/" + desktop["Exec"], FILES["program"])
        self.assertEqual(desktop["Icon"], APP_ID)
        # The class of the program's windows, so the desktop ties them to the entry.
        self.assertEqual(desktop["StartupWMClass"], "fmc")

        with open(os.path.join(self.root, FILES["icon"]), "rb") as f:
            head = f.read(24)
        self.assertEqual(head[:8], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(struct.unpack(">II", head[16:24]), (64, 64), "a square icon")

        metadata = ET.parse(os.path.join(self.root, FILES["metadata"])).getroot()
        self.assertEqual(metadata.findtext("id"), APP_ID)
        self.assertEqual(metadata.findtext("launchable"), f"{APP_ID}.desktop")
        self.assertEqual(metadata.find("releases/release").get("version"), self.version)

    def test_installed_program_starts_and_closes(self):
        screen = xapp.Screen()
        sandbox = xapp.Sandbox()
        app = xapp.App(os.path.join(self.root, FILES["program"]), sandbox)
        try:
            window = app.window(screen)
            screen.request_close(window)
            self.assertEqual(app.wait(), 0, app.output())
        finally:
            app.stop()
            screen.close()
            sandbox.remove()


if __name__ == "__main__":
    ARGS = sys.argv[1:5]
    del sys.argv[1:5]
    unittest.main(verbosity=2)
