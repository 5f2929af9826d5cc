#!/usr/bin/env python3
"""Reads the running module on the accessibility bus as a screen reader does (pyatspi).

    accessibility_reader.py sql       -- mode 11: connects, runs a SELECT, reads the result grid and
                                         hears the focus go from cell to cell
    accessibility_reader.py question  -- mode 21: asks for one database's backup, reads the question

Prints what it read, one "name: value" a line; ends with code 0 when everything was as expected,
1 with the reason on standard error otherwise.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

MAIN_TITLE = "Dátový modul"
DEADLINE = 30.0  # seconds for each wait


def fail(reason):
    print("FAIL: " + reason, file=sys.stderr)
    sys.exit(1)


def walk(node, depth=0):
    """Every accessible below node, depth first; a table's cells are not walked."""
    if node is None or depth > 40:
        return
    yield node
    try:
        if node.getRole() == pyatspi.ROLE_TABLE:
            return
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        yield from walk(child, depth + 1)


def module():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None:
            continue
        for j in range(app.childCount):
            window = app.getChildAtIndex(j)
            if window is not None and window.name == MAIN_TITLE and window.getRole() == pyatspi.ROLE_FRAME:
                return app
    return None


def wait_for(what, find):
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.2)
    fail("not found within %d s: %s" % (DEADLINE, what))


def find(root, role, name=None):
    for node in walk(root):
        try:
            if node.getRole() == role and (name is None or node.name == name) and \
                    node.getState().contains(pyatspi.STATE_SHOWING):
                return node
        except Exception:
            continue
    return None


def press(button):
    action = button.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            action.doAction(i)
            return
    action.doAction(0)


def window_with_text(app, text):
    """A shown window of the module that holds a label with the text."""
    for i in range(app.childCount):
        window = app.getChildAtIndex(i)
        if window is None or window.getRole() == pyatspi.ROLE_FRAME:
            continue
        for node in walk(window):
            try:
                if text in (node.name or ""):
                    return window
            except Exception:
                continue
    return None


def pump(seconds):
    """Lets the events that arrived reach the listeners."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def keyboard_to_main_window():
    """There is no window manager: the X keyboard focus is given to the main window by hand."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + MAIN_TITLE + "$"],
                           capture_output=True, text=True).stdout.split()
    if not found:
        fail("no X window of the main window")
    subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=False)
    time.sleep(0.3)


def set_text(edit, text):
    editable = edit.queryEditableText()
    editable.setTextContents(text)


def run_command(app, text):
    editor = wait_for("the SQL editor", lambda: find(app, pyatspi.ROLE_TEXT, "Príkaz SQL"))
    set_text(editor, text)
    press(wait_for("the run button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Vykonaj")))


def sql():
    app = wait_for("the module's main window", module)
    run_command(app, "CONECT BKD_DEMO")
    box = wait_for("the connect message", lambda: window_with_text(app, "Conect na: BKD_DEMO vykonaný."))
    press(wait_for("the message's button", lambda: find(box, pyatspi.ROLE_PUSH_BUTTON)))
    wait_for("the message to close", lambda: None if window_with_text(app, "Conect na:") else True)

    run_command(app, "SELECT ID_PARAM, ID_TYP_PARAM FROM PARAM_01 ORDER BY ID_PARAM")
    table = wait_for("the result grid", lambda: find(app, pyatspi.ROLE_TABLE, "Výsledok príkazu"))

    def filled():
        t = table.queryTable()
        return t if t.nRows > 0 else None
    t = wait_for("rows in the grid", filled)
    print("rows: %d" % t.nRows)
    print("columns: %d" % t.nColumns)
    headers = [t.getColumnHeader(c).name for c in range(t.nColumns)]
    print("column headers: " + ", ".join(headers))
    cell = t.getAccessibleAt(0, 0)
    print("cell 0,0: " + cell.name)
    print("cell 0,0 role: " + cell.getRoleName())
    print("row header 0: " + t.getRowHeader(0).name)
    if headers != ["ID_PARAM", "ID_TYP_PARAM"]:
        fail("column headers " + repr(headers))
    if t.nColumns != 2 or not cell.name.isdigit() or int(cell.name) <= 100000000:
        fail("cell 0,0 reads %r" % cell.name)
    if t.getRowHeader(0).name != "1":
        fail("row header 0 reads %r" % t.getRowHeader(0).name)
    last = t.getAccessibleAt(t.nRows - 1, 1)
    if last is None or not last.name.isdigit():
        fail("the last row's cell reads %r" % (last.name if last else None))

    # The keys in the grid: a reader hears the focus move from cell to cell.
    focused = []

    def listener(event):
        try:
            if event.source is not None and event.source.getRole() == pyatspi.ROLE_TABLE_CELL:
                focused.append(event.source.name)
        except Exception:
            pass
    pyatspi.Registry.registerEventListener(listener, "focus:")
    pump(1.0)  # the module learns of the listener
    keyboard_to_main_window()
    table.queryComponent().grabFocus()
    heard_cell = lambda name: name in focused or None
    wait_for("the focus on cell 0,0 (%s)" % cell.name, lambda: pump(0.2) or heard_cell(cell.name))
    second = t.getAccessibleAt(1, 0).name
    subprocess.run(["xdotool", "key", "Down"], check=True)
    wait_for("the focus on cell 1,0 (%s)" % second, lambda: pump(0.2) or heard_cell(second))
    pyatspi.Registry.deregisterEventListener(listener, "focus:")
    print("focus heard on: " + ", ".join(focused))


def question():
    app = wait_for("the module's main window", module)
    press(wait_for("the backup button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Záloha jednej databázy")))

    def dialog():
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and w.name == "Konštrukcia":
                return w
        return None
    form = wait_for("the value entry dialog", dialog)
    field = wait_for("the value field", lambda: find(form, pyatspi.ROLE_TEXT, "Hodnota"))
    print("field: " + field.name)
    print("description: " + field.description)
    if not field.description.startswith("Zadaj názov databázy ") or "BKD_DEMO" not in field.description:
        fail("the field's description is %r" % field.description)
    press(wait_for("the cancel button", lambda: find(form, pyatspi.ROLE_PUSH_BUTTON, "Storno")))


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in ("sql", "question"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    {"sql": sql, "question": question}[sys.argv[1]]()
