"""The real program as a screen reader sees it: its accessibility tree read and written through
AT-SPI (pyatspi), as Orca does (screen_reader.py says what it needs):

    xvfb-run -a dbus-run-session -- python3 accessibility_test.py EXECUTABLE
"""

import os
import sys
import unittest

import pyatspi

import xapp
from screen_reader import AccessibleRun, find, find_all, quiet_pyatspi, text_of

EXECUTABLE = None  # set from the command line

# The reference row's header cells (row 0) and the label of its moisture row (column 0 of row 1).
GRID_HEADER = ["Otpor", "10K", "100K", "1M", "10M", "100M", "1G", "10G", "100G", "\u00d7"]
MOISTURE_ROW = "EMC"
# The row at the start: temperature 0, wood group 3, coefficient 0.00.
START_ROW = ["98.2", "54.3", "28.8", "22.3", "18.3", "14.8", "11.9", "8.8", "0.0"]


class AccessibleWindow(AccessibleRun):
    """One run of the program and its window's accessible tree."""

    def __init__(self, test):
        # The tree is complete once the grid is in it.
        super().__init__(test, EXECUTABLE, xapp.CAPTION, lambda frame: find_all(frame, "table"))

    def edit(self, name):
        return find(self.frame, "text", name)

    def grid(self):
        return find(self.frame, "table", "Vlaga pri otpornostima")

    def row(self):
        grid = self.grid().queryTable()
        return [grid.getAccessibleAt(1, column).name for column in range(1, grid.nColumns)]

    def outputs(self):
        """What the window shows: moisture, coefficient and the reference row."""
        return text_of(self.edit("EMC [%]")), text_of(self.edit("Coef")), self.row()

    def write(self, node, text):
        """A text written into an edit as a screen reader writes it."""
        node.queryEditableText().setTextContents(text)

    def wait_for_outputs(self, what, moisture, coefficient, row):
        expected = (moisture, coefficient, row)
        return xapp.wait_until(what, lambda: self.outputs() == expected or None)


class AccessibilityTest(unittest.TestCase):
    def test_grid_headers_are_the_fixed_cells(self):
        # A cell is read with its column's header (the resistance) and its row's header.
        window = AccessibleWindow(self)
        grid = window.grid().queryTable()
        self.assertEqual((grid.nRows, grid.nColumns), (2, 10))
        columns = range(grid.nColumns)
        self.assertEqual([grid.getColumnHeader(c).name for c in columns], GRID_HEADER)
        self.assertEqual([grid.getColumnDescription(c) for c in columns], GRID_HEADER)
        self.assertEqual(grid.getRowHeader(1).name, MOISTURE_ROW)
        self.assertEqual(grid.getRowDescription(1), MOISTURE_ROW)
        self.assertEqual(window.row(), START_ROW)
        self.assertEqual(window.close(), 0)

    def test_outputs_refuse_written_text(self):
        window = AccessibleWindow(self)
        # An input written through its accessible text counts: 100 kilo-ohms gives the row's
        # value under "100K".
        window.write(window.edit("Otpor [Ohm]"), "100")
        window.wait_for_outputs("the moisture at 100 K", START_ROW[1], "0.00", START_ROW)

        writes = [
            ("set", lambda edit: edit.queryEditableText().setTextContents("50.0")),
            ("insert", lambda edit: edit.queryEditableText().insertText(0, "1", 1)),
            ("delete", lambda edit: edit.queryEditableText().deleteText(0, 2)),
            ("cut", lambda edit: edit.queryEditableText().cutText(0, 4)),
        ]
        for name in ("EMC [%]", "Coef"):
            edit = window.edit(name)
            self.assertTrue(edit.getState().contains(pyatspi.STATE_READ_ONLY), name)
            for how, write in writes:
                with self.subTest(output=name, write=how):
                    write(edit)
                    self.assertEqual(window.outputs(), (START_ROW[1], "0.00", START_ROW))
        self.assertEqual(window.close(), 0)

    def test_type_selector_is_named_tip_and_takes_written_types(self):
        window = AccessibleWindow(self)
        selector = find(window.frame, "combo box")
        field = find(selector, "text")

        def assert_named_tip(holding):
            # The names as the program gives them now, not as a cache kept them.
            selector.clear_cache()
            field.clear_cache()
            with self.subTest(holding=holding):
                self.assertEqual((selector.name, field.name), ("Tip", "Tip"))

        self.assertEqual(text_of(field), "3")
        assert_named_tip("3")

        # EMC: its coefficient, and the moisture at 10 K from EMC's row.
        window.write(field, "EMC")

        def emc_outputs():
            outputs = window.outputs()
            return outputs if outputs[1] == "0.65" else None

        moisture, _, row = xapp.wait_until("the EMC coefficient", emc_outputs)
        self.assertNotEqual(row, START_ROW)
        self.assertTrue(all(row), row)
        self.assertEqual(moisture, row[0])
        assert_named_tip("EMC")

        # A text that names no type: no moisture and no row, as while the user types one.
        window.write(field, "7")
        window.wait_for_outputs("the outputs to empty", "", "0.00", [""] * 9)
        assert_named_tip("7")

        # Back to group 3: the start again.
        window.write(field, "3")
        window.wait_for_outputs("the start outputs", START_ROW[0], "0.00", START_ROW)
        self.assertEqual(text_of(field), "3")
        self.assertEqual(window.close(), 0)


if __name__ == "__main__":
    quiet_pyatspi()
    EXECUTABLE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
