"""The Windows program under Wine on a real X server: its window with the right caption, client
size and icon, a close request that ends it with exit code 0, and nothing written to the user's
home. Optionally saves a picture of the window. Run under its own X server:

    xvfb-run -a python3 wine_program_test.py WINE fmc.exe [SCREENSHOT.png]

The environment names the Wine prefix (WINEPREFIX) and where the DLLs are (WINEPATH) when the
program is not in a folder of its own.
"""

import os
import sys
import unittest

import xapp

WINE = None
PROGRAM = None
SCREENSHOT = None


class WineProgramTest(xapp.ScreenTestCase):
    def test_window_shows_and_closes(self):
        sandbox = xapp.Sandbox()
        app = xapp.App([WINE, PROGRAM], sandbox, xapp.REAL_RUN_ENV)
        try:
            window = app.window(self.screen)
            self.assertEqual(self.screen.caption(window), xapp.CAPTION)
            _, _, width, height = self.screen.client_geometry(window)
            self.assertEqual((width, height), xapp.designed_client_area()[2:])
            icons = self.screen.icons(window)
            self.assertTrue(icons, "the window carries the program icon")
            self.assertTrue(all(len(pixels) == w * h for w, h, pixels in icons))
            picture = xapp.settled_picture(window)
            self.screen.request_close(window)
            self.assertEqual(app.wait(), 0, app.output())
        finally:
            app.stop()
        self.assert_sandbox_untouched(sandbox)
        sandbox.remove()
        if SCREENSHOT:
            xapp.write_png(SCREENSHOT, picture)


if __name__ == "__main__":
    WINE = sys.argv[1]
    PROGRAM = os.path.abspath(sys.argv[2])
    SCREENSHOT = sys.argv[3] if len(sys.argv) > 3 else None
    del sys.argv[1:]
    unittest.main(verbosity=2)
