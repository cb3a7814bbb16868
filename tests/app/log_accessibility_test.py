"""The log window as a screen reader meets it: every control on the screen named and in its role,
the chart described in words, the keyboard's way through the controls by Tab, and the menus opened
by their letters (screen_reader.py says what it needs):

    xvfb-run -a dbus-run-session -- python3 log_accessibility_test.py EXECUTABLE LOG

LOG is a kiln log of three probes over one day, opened from the command line
(tests/logdata/logs/kiln-3-probes.csv).
"""

import os
import sys
import unittest

import pyatspi

import xapp
from screen_reader import AccessibleRun, children, find, find_all, focused, quiet_pyatspi, showing

EXECUTABLE = None  # set from the command line
LOG = None

CAPTION = "kiln-3-probes.csv - Zapis sušenja"
# The controls in the order Tab goes through them, from the options bar's first (role, name): the
# bar, the message above the chart (the log has reached the target of 8 %: its close button), the
# chart, the summary under it, the rows; then round again.
TAB_ORDER = [
    ("combo box", "Tip"),
    ("spin button", "Temp [°C]"),
    ("spin button", "Koef"),
    ("spin button", "Cilj [%]"),
    ("combo box", "Vlaga za cilj"),
    ("push button", "Zatvori poruku"),
    ("chart", "Kriva sušenja"),
    ("label", "Sažetak"),
    ("table", "Redovi zapisa"),
]
# The menus: name, the letter that opens it with Alt, and its items (the recent logs a submenu).
MENUS = [
    (
        "Datoteka",
        "d",
        [
            "Otvori...",
            "Nedavni zapisi",
            "Sačuvaj pretvoreni zapis...",
            "Sačuvaj grafikon (PNG)...",
            "Sačuvaj izveštaj (PDF)...",
            "Izlaz",
        ],
    ),
    ("Prikaz", "p", ["Ceo tok", "Prati"]),
]
# The run as the log has it: the first and last mean moisture (its rows' "prosek"), with the
# sandbox's decimal point, and the first and last row's times, in the one form the chart and the
# summary both write them: the sandbox's (C) short date and time.
FIRST, LAST = "18.4 %", "4.8 %"
TIMES = ["1 Mar 2024 06:00:00", "2 Mar 2024 06:00:00"]
# The roles of what a user reads or works: each needs a name of its own. (Focusable nodes need one
# whatever their role.)
CONTROL_ROLES = {
    "chart",
    "check box",
    "combo box",
    "menu item",
    "progress bar",
    "push button",
    "radio button",
    "slider",
    "spin button",
    "table",
    "text",
}


def described(node):
    """(role, name) of a node, or None."""
    return (node.getRoleName(), node.name) if node is not None else None


class LogWindow(AccessibleRun):
    """One run of fmc-log with the log on its command line."""

    def __init__(self, test):
        # The tree is complete once the rows' table is in it.
        super().__init__(test, [EXECUTABLE, LOG], CAPTION, lambda frame: find_all(frame, "table"))

    def wait_for_focus(self, expected, after):
        """Waits until the keyboard's focus is on the node `expected` (role, name) names."""
        try:
            xapp.wait_until(
                f"the focus on {expected} after {after}",
                lambda: described(focused(self.frame)) == expected,
            )
        except AssertionError as failure:
            raise AssertionError(f"{failure}; it is on {described(focused(self.frame))}") from None


class LogAccessibilityTest(unittest.TestCase):
    def test_controls_are_named_in_their_roles(self):
        window = LogWindow(self)
        for role, name in TAB_ORDER:
            with self.subTest(role=role, name=name):
                find(window.frame, role, name)
        # Whatever a user reads or works on the screen, the menus' titles included, has a name.
        for node in showing(window.frame):
            role = node.getRoleName()
            if role in CONTROL_ROLES or node.getState().contains(pyatspi.STATE_FOCUSABLE):
                with self.subTest(role=role):
                    self.assertTrue(node.name.strip(), f"a {role} without a name")
        menu_bar = find(window.frame, "menu bar")
        self.assertEqual(
            [(menu.getRoleName(), menu.name) for menu in menu_bar],
            [("menu item", name) for name, _, _ in MENUS],
        )

        # The chart in words, as its description; the summary's text, its description under its
        # name, says the same of the run.
        chart = find(window.frame, "chart", "Kriva sušenja")
        summary = find(window.frame, "label", "Sažetak")
        for node in (chart, summary):
            for word in TIMES + [FIRST, LAST]:
                with self.subTest(node=node.name, word=word):
                    self.assertIn(word, node.description)
        self.assertEqual(window.close(), 0)

    def test_tab_goes_through_the_controls_in_order(self):
        window = LogWindow(self)
        window.screen.give_keyboard(window.window)
        # The window's first control takes the keyboard as the window does.
        window.wait_for_focus(TAB_ORDER[0], "the window took the keyboard")
        forward = TAB_ORDER[1:] + TAB_ORDER[:1]
        for expected in forward:
            window.screen.press("Tab")
            window.wait_for_focus(expected, "Tab")
        for expected in reversed(TAB_ORDER):
            window.screen.press("Tab", "Shift_L")
            window.wait_for_focus(expected, "Shift+Tab")
        self.assertEqual(window.close(), 0)

    def test_menus_open_by_their_letters(self):
        window = LogWindow(self)
        window.screen.give_keyboard(window.window)
        window.wait_for_focus(TAB_ORDER[0], "the window took the keyboard")
        menu_bar = find(window.frame, "menu bar")
        for name, letter, items in MENUS:
            with self.subTest(menu=name):
                # The menu's own popup, not that of a submenu within it.
                (menu,) = [
                    child
                    for child in children(find(menu_bar, "menu item", name))
                    if child.getRoleName() == "popup menu"
                ]

                def items_shown():
                    menu.clear_cache()
                    return [
                        (node.getRoleName(), node.name)
                        for node in showing(menu)
                        if node.getRoleName() != "separator"
                    ]

                self.assertEqual(items_shown(), [])
                window.screen.press(letter, "Alt_L")
                expected = [("menu item", item) for item in items]
                xapp.wait_until(f"the menu {name} open", lambda: items_shown() == expected)
                window.screen.press("Escape")
                xapp.wait_until(f"the menu {name} closed", lambda: items_shown() == [])
        self.assertEqual(window.close(), 0)


if __name__ == "__main__":
    quiet_pyatspi()
    EXECUTABLE = os.path.abspath(sys.argv.pop(1))
    LOG = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
