"""The real program on a screen too small for the window's stored place: the window moves just far
enough to be seen whole, and keeps its size. Run under an X server of 640 x 480 pixels:
xvfb-run -a -s "-screen 0 640x480x24" python3 small_screen_test.py EXECUTABLE
"""

import os
import sys
import unittest

import xapp

EXECUTABLE = None  # set from the command line


class SmallScreenTest(xapp.ScreenTestCase):
    def setUp(self):
        self.sandbox = xapp.Sandbox()
        self.app = None

    def tearDown(self):
        if self.app:
            self.app.stop()
        self.sandbox.remove()

    def test_window_moves_into_the_screen(self):
        root = self.screen.root.get_geometry()
        self.assertEqual((root.width, root.height), (640, 480), "the test needs a 640 x 480 screen")
        left, top, width, height = xapp.designed_client_area()
        self.assertGreater(left + width, root.width, "the stored place must not fit this screen")

        self.app = xapp.App(EXECUTABLE, self.sandbox)
        window = self.app.window(self.screen)
        # With no window manager the frame is the client area: its right edge comes back to the
        # screen's, its top and its size stay as stored.
        self.assertEqual(self.screen.client_geometry(window), (root.width - width, top, width, height))

        self.screen.request_close(window)
        self.assertEqual(self.app.wait(), 0, self.app.output())


if __name__ == "__main__":
    EXECUTABLE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
