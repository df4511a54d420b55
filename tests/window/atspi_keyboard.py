#!/usr/bin/env python3
"""Drives the running editor window with the keyboard alone (keys sent to the X display) and
listens on the accessibility bus as a screen reader does: the menus open by their letters and by
F10, the folder items answer theirs, a class change reaches the bus as one change of the class box and no burst of others, the
dialogs say what they are, the template editor's captions label their boxes, a text box reports
edits made through its accessible text, and its context menu is in the tree.

Usage: atspi_keyboard.py APPLICATION_NAME
"""

import os
import shutil
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from atspi_names import LAST_SHEET_CONTROL, find_application, walk, wait_for, labels_of

EVENTS = []


def note(event):
    EVENTS.append(event)


def pump(seconds):
    """Lets the bus deliver what the program sent within `seconds`."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)
    pump(0.8)


def ours(app):
    """The events that came from the program since the last call, as (type, role, name)."""
    found = []
    for event in EVENTS:
        try:
            if event.source.getApplication() != app:
                continue
            found.append((event.type, event.source.getRoleName(), event.source.name))
        except Exception:  # an object gone since
            found.append((event.type, "?", "?"))
    EVENTS.clear()
    return found


def showing(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def open_menu_items(app):
    nodes = []
    walk(app, nodes)
    return sorted({n.name for n in nodes
                   if n.getRole() == pyatspi.ROLE_MENU and showing(n)
                   for n in [n] for _ in [0]} |
                  {c.name for n in nodes if n.getRole() == pyatspi.ROLE_MENU and showing(n)
                   for c in n if c is not None})


def focused(app):
    nodes = []
    walk(app, nodes)
    return [n for n in nodes if n.getState().contains(pyatspi.STATE_FOCUSED)]


FILE_ITEMS = ["Exit", "Open Folder…", "Open Recent"]
HELP_ITEMS = ["About", "General Help (English)", "General Help (Italiano)"]


def showing_items(app, seconds=3):
    """The items of the menus now open, by name, once there are some."""
    deadline = time.monotonic() + seconds
    while True:
        nodes = []
        walk(app, nodes)
        items = sorted(c.name for n in nodes
                       if n.getRole() == pyatspi.ROLE_POPUP_MENU and showing(n)
                       for c in n if c is not None and c.getRole() == pyatspi.ROLE_MENU_ITEM)
        if items or time.monotonic() > deadline:
            return items
        pump(0.2)


def check_menus(app, failures):
    for keys, menu, items in ((["alt+f"], "File", FILE_ITEMS), (["alt+h"], "Help", HELP_ITEMS),
                              (["F10"], "File", FILE_ITEMS)):
        ours(app)
        key(*keys)
        events = ours(app)
        opened = ("object:state-changed:showing", "popup menu", "") in events
        entered = ("focus:", "menu item", menu) in events
        if not (opened and entered):
            failures.append(f"{keys[0]} did not open the {menu} menu: {events}")
        shown = showing_items(app)
        if shown != items:
            failures.append(f"{keys[0]} showed the items {shown}, not the {menu} menu")
        key("Escape")
        key("Escape")  # out of the menu bar as well


def open_file_menu(app):
    key("alt+f")
    showing_items(app, 10)


def check_folder_items(app, failures):
    """The folder items answer their letters in the open File menu."""
    # The letter waits for the menu: on a loaded machine a letter sent at once may come before the
    # menu is up and go to the window instead.
    open_file_menu(app)
    key("r")
    items = showing_items(app)
    if os.environ["work"] not in items:  # the one folder atspi-names.sh lists as recent
        failures.append(f"Alt+F, R did not open Open Recent: {items}")
    key("Escape")
    key("Escape")
    key("Escape")
    open_file_menu(app)
    key("o")
    chooser = find_showing(app, lambda n: n.getRole() in (pyatspi.ROLE_DIALOG,
                                                            pyatspi.ROLE_FILE_CHOOSER), 10)
    if chooser is None:
        failures.append("Alt+F, O did not open the folder chooser")
        return
    key("Escape")
    if find_showing(app, lambda n: n.getRole() in (pyatspi.ROLE_DIALOG,
                                                   pyatspi.ROLE_FILE_CHOOSER), 1) is not None:
        failures.append("Escape did not close the folder chooser")


def close_viewer():
    """OK of a text viewer, reached from its text box by Tab (Escape does not close it)."""
    key("Tab")
    key("Tab")
    key("Return")


DIALOGS = [
    (["alt+c"], "Script viewer", close_viewer, None),
    (["F1"], "Help", close_viewer, None),
    (["alt+h", "a"], "About Skillwright", lambda: key("Return"), ("DK", "Closes the about box")),
    (["alt+a"], "Add a class", lambda: key("Escape"), None),
]


def check_dialog_names(app, failures):
    """Each dialog, opened by its keys, is read by what it is, and closes by keys again."""
    for keys, name, close, described in DIALOGS:
        key(*keys)
        dialog = find_showing(app, lambda n: n.getRole() == pyatspi.ROLE_DIALOG)
        if dialog is None or dialog.name != name:
            failures.append(f"{'+'.join(keys)} opened {dialog.name if dialog else None!r}, "
                            f"not {name!r}")
        elif described is not None:
            nodes = []
            walk(dialog, nodes)
            buttons = {n.name: n.description for n in nodes
                       if n.getRole() == pyatspi.ROLE_PUSH_BUTTON}
            if buttons.get(described[0]) != described[1]:
                failures.append(f"{name!r}: the button {described[0]!r} is described as "
                                f"{buttons.get(described[0])!r}")
        close()
        if find_showing(app, lambda n: n.getRole() == pyatspi.ROLE_DIALOG, 1) is not None:
            failures.append(f"{name!r} did not close by keys")
            return


def class_change_events(app, keys):
    ours(app)
    key(*keys)
    pump(1.5)
    return ours(app)


def check_class_change(app, failures):
    box = wait_for(app, lambda n: n.getRole() == pyatspi.ROLE_COMBO_BOX, 10)
    if box is None:
        failures.append("no class box")
        return
    box.queryComponent().grabFocus()
    pump(0.5)
    before = box.name
    events = class_change_events(app, ["Down"])
    print("class change by Down:", events)
    if len(events) > 6:
        failures.append(f"a class change sent {len(events)} events: {events[:12]}")
    failures += class_box_failures(events, before, box.name, "a class change")
    if box.name != "Mage":
        failures.append(f"Down showed {box.name!r}, not Mage")


def class_box_failures(events, before, after, cause):
    """The events of one class change, or of none: from the class box alone, and the new class
    named once, with the text change a screen reader speaks it from."""
    about_box = [e for e in events if e[1] == "combo box" or (e[1] == "text" and e[2] == "ClassName")]
    others = [e for e in events if e not in about_box]
    failures = [f"{cause} reached the bus from other controls: {others[:8]}"] if others else []
    named = [e for e in about_box if e[0] == "object:property-change:accessible-name"]
    inserted = [e for e in about_box if e[0] == "object:text-changed:insert"]
    if before == after:
        if named:
            failures.append(f"{cause} showed the same class but announced {named}")
    elif named != [("object:property-change:accessible-name", "combo box", after)] or \
            len(inserted) != 1:
        failures.append(f"{cause} did not say once that the class box shows {after!r}: {about_box}")
    return failures


def check_class_change_by_commands(app, failures):
    """A class changed by a command is heard as one picked with Down: after Delete Class, and
    after Add a Class."""
    box = wait_for(app, lambda n: n.getRole() == pyatspi.ROLE_COMBO_BOX, 10)
    box.queryComponent().grabFocus()
    pump(0.5)
    for cause, steps in (("Delete Class", [["alt+d"]]),
                         ("Add a Class", [["alt+a"], ["Z", "e", "d"], ["Return"]])):
        before = box.name
        ours(app)
        for keys in steps:
            if keys == ["Return"]:  # the prompt is up before its Enter
                find_showing(app, lambda n: n.getRole() == pyatspi.ROLE_DIALOG, 10)
            key(*keys)
        pump(1.5)
        # The prompt's own coming and going, its text and the focus moving back are not the
        # class change.
        events = [e for e in ours(app) if e[1] != "?" and not e[0].startswith(("focus:", "window:"))
                  and e[0].split(":")[-1] not in ("active", "focused", "showing")]
        print(f"class change by {cause}:", events)
        failures += class_box_failures(events, before, box.name, cause)


def find_showing(app, matches, seconds=10):
    return wait_for(app, lambda n: matches(n) and showing(n), seconds)


def check_template_editor(app, failures):
    key("alt+t")
    editor = find_showing(app, lambda n: n.getRole() == pyatspi.ROLE_DIALOG)
    if editor is None or editor.name != "Template editor: TRIG":
        failures.append(f"the template editor is read as {editor.name if editor else None!r}")
        key("Escape")
        return
    nodes = []
    walk(editor, nodes)
    boxes = [n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT]
    if len(boxes) != 3:
        failures.append(f"{len(boxes)} text boxes in the template editor")
    for box in boxes:
        if labels_of(box) != [box.name]:
            failures.append(f"box {box.name!r} is labelled by {labels_of(box)}")
    if not boxes:
        return
    box = boxes[0]
    ours(app)
    box.queryEditableText().insertText(0, "Hi ", 3)
    pump(0.8)
    inserted = [e for e in ours(app) if e[0] == "object:text-changed:insert"]
    if len(inserted) != 1:
        failures.append(f"insertText sent {len(inserted)} text-changed:insert events")
    box.queryEditableText().setTextContents("Whole new text")
    pump(0.8)
    changed = [e for e in ours(app) if e[0].startswith("object:text-changed")]
    if not changed:
        failures.append("setTextContents sent no text-changed event")
    box.queryComponent().grabFocus()
    pump(0.5)
    key("shift+F10")
    menu = find_showing(box, lambda n: n.getRole() == pyatspi.ROLE_POPUP_MENU, 5)
    items = [c.name for c in menu] if menu is not None else []
    if "Select All" not in items:
        failures.append(f"the text box's context menu is not in the tree below it: {items}")
    key("Escape")
    key("Escape")  # closes the editor without saving


def main():
    if shutil.which("xdotool") is None:
        print("SKIP: xdotool is missing")
        return 77
    app = find_application(sys.argv[1], 30)
    if app is None:
        print(f"FAIL: no application named {sys.argv[1]!r} on the accessibility bus")
        return 1
    wait_for(app, lambda n: n.name == LAST_SHEET_CONTROL, 30)
    pyatspi.Registry.registerEventListener(note, "object:", "window:", "focus:")
    # Keys only once the window manager has made the window active: an activation arriving late
    # closes a menu that a key has just opened.
    if wait_for(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME
                and n.getState().contains(pyatspi.STATE_ACTIVE), 10) is None:
        print("FAIL: the window never became active")
        return 1
    # The first menu the program opens under openbox may close again at once, when the window
    # is activated once more behind it (docs/accessibility.md): open and close one first.
    pump(1.0)
    key("alt+h")
    key("Escape")
    key("Escape")
    failures = []
    check_menus(app, failures)
    check_folder_items(app, failures)
    check_class_change(app, failures)
    check_dialog_names(app, failures)
    check_template_editor(app, failures)
    check_class_change_by_commands(app, failures)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
