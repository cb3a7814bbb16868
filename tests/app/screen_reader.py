"""A program's window as a screen reader meets it: its accessibility tree read and written through
AT-SPI (pyatspi), as Orca does, and the keyboard's focus as the tree reports it. Needs an X
server and, inside its run, a session bus of its own:

    xvfb-run -a dbus-run-session -- python3 SOME_TEST.py EXECUTABLE

The bus's accessibility services (at-spi2-core's bus launcher and registry) start on demand; the
launcher, seeing the display, names its socket by it, apart from other tests' at the same time.
The program publishes its tree because QT_LINUX_ACCESSIBILITY_ALWAYS_ON is set for it.
"""

import warnings

import pyatspi

import xapp


def quiet_pyatspi():
    """pyatspi's own calls into libatspi are deprecated there; they work, and say so on every
    call."""
    warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")


def children(node):
    return [child for child in node if child is not None]


def find_all(node, role, name=None):
    """Every node below `node` (depth first, in the tree's order) with this role and name."""
    found = []
    for child in children(node):
        if child.getRoleName() == role and (name is None or child.name == name):
            found.append(child)
        found.extend(find_all(child, role, name))
    return found


def find(node, role, name=None):
    matches = find_all(node, role, name)
    if len(matches) != 1:
        raise AssertionError(f"expected one {role} named {name!r}, found {len(matches)}")
    return matches[0]


def text_of(node):
    return node.queryText().getText(0, -1)


def showing(node, into_tables=False):
    """The nodes below `node` that are on the screen, depth first, in the tree's order; a table's
    cells only with into_tables (a log's table has a node per cell)."""
    found = []
    for child in children(node):
        if not child.getState().contains(pyatspi.STATE_SHOWING):
            continue
        found.append(child)
        if into_tables or child.getRoleName() != "table":
            found.extend(showing(child, into_tables))
    return found


def focused(node):
    """The node below `node` that has the keyboard's focus, as the program says now (not as a
    cache kept it), or None. A table that has it counts, not its current cell."""
    node.clear_cache()
    for candidate in showing(node):
        if candidate.getState().contains(pyatspi.STATE_FOCUSED):
            return candidate
    return None


class AccessibleRun:
    """One run of a program, its window on the screen and the window's accessible tree (frame).

    command: the program and its arguments; caption: its window's title; complete(frame): true
    once the tree holds what the test reads (a program builds it while it starts)."""

    def __init__(self, test, command, caption, complete):
        self.caption = caption
        self.complete = complete
        self.sandbox = xapp.Sandbox()
        test.addCleanup(self.sandbox.remove)
        self.app = xapp.App(command, self.sandbox, env={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        test.addCleanup(self.app.stop)
        self.screen = xapp.Screen()
        test.addCleanup(self.screen.close)
        self.window = self.app.window(self.screen, caption)  # shown on the screen first
        self.frame = xapp.wait_until("the window in the accessibility tree", self._frame)

    def close(self):
        """Closes the window as its close button does; gives the program's exit code."""
        self.screen.request_close(self.window)
        return self.app.wait()

    def _frame(self):
        pid = self.app.process.pid
        for application in children(pyatspi.Registry.getDesktop(0)):
            try:
                if application.get_process_id() != pid:
                    continue
                frames = [f for f in children(application) if f.name == self.caption]
            except Exception:  # an application that went away while we looked
                continue
            if frames and self.complete(frames[0]):
                return frames[0]
        return None
