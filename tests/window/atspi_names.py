#!/usr/bin/env python3
"""Reads the running editor window through the accessibility bus, as a screen reader does, and
checks that every control a person can reach has a name; then opens the English help and reads
its text box: the text, its lines and words, where a character is, an edit.

Usage: atspi_names.py APPLICATION_NAME
"""

import re
import sys
import time

import pyatspi

CONTROL_ROLES = {
    pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PASSWORD_TEXT,
}
EXPECTED_NAMES = [
    "ClassNumber", "maxSTR", "Other3", "TriggerNumber",
    "Swordplay, IniSkill, row 1", "Herbalism, IniSkill value, row 7",
    "Herbalism, MaxSkill, row 7", "Herbalism, MaxSkill value, row 7",
    "Herbalism, skill name, row 7", "Row 50, skill name",
    "Save this class", "Script for all classes",
]

# The sheet's last control, named when the window has filled its tree (row 50 has no skill name).
LAST_SHEET_CONTROL = "Row 50, skill name"
# The skill names atspi-names.sh writes: the row's number, then its name.
SKILL_NAMES = {1: "Swordplay", 7: "Herbalism"}


def sheet_name_failures(controls):
    """Every control of the sheet is named by its skill first, by its row while it has none."""
    failures = []
    for n in controls:
        match = re.search(r"(IniSkill|MaxSkill|skill name)", n.name)
        if match is None or n.getRole() not in (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TEXT):
            continue
        row = int(re.search(r"[Rr]ow (\d+)", n.name).group(1))
        first = SKILL_NAMES.get(row, f"Row {row}")
        if not n.name.startswith(first + ", "):
            failures.append(f"sheet control {n.name!r} does not begin with {first!r}")
    return failures


def find_application(name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.25)
    return None


# The help file the workspace holds (atspi-names.sh writes it), as the box shows it.
HELP_TEXT = "Welcome to the help\nPress OK to close.\n"


def labels_of(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def walk(node, found):
    found.append(node)
    for child in node:
        if child is not None:
            walk(child, found)


def wait_for(app, matches, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        nodes = []
        walk(app, nodes)
        found = [n for n in nodes if matches(n)]
        if found:
            return found[0]
        time.sleep(0.5)
    return None


def open_help(app):
    item = wait_for(app, lambda n: n.name == "General Help (English)", 10)
    if item is None:
        return False
    # The help is a modal dialog: the press answers only once it closes, so do not wait for it.
    pyatspi.setTimeout(1000, 1000)
    try:
        item.queryAction().doAction(0)
    except Exception:  # the missing answer
        pass
    pyatspi.setTimeout(800, 15000)  # libatspi's own
    return True


def check_viewer_text(app):
    if not open_help(app):
        return ["no menu item 'General Help (English)'"]
    box = wait_for(app, lambda n: n.name == "Text" and n.getRole() == pyatspi.ROLE_TEXT, 20)
    if box is None:
        return ["the help viewer's text box is not on the bus"]
    failures = []

    def expect(what, got, wanted):
        if got != wanted:
            failures.append(f"viewer box {what}: {got!r} instead of {wanted!r}")

    states = box.getState()
    for state in (pyatspi.STATE_MULTI_LINE, pyatspi.STATE_EDITABLE, pyatspi.STATE_FOCUSABLE):
        if not states.contains(state):
            failures.append(f"viewer box is not {pyatspi.stateToString(state)}")
    text = box.queryText()
    expect("character count", text.characterCount, len(HELP_TEXT))
    expect("text", text.getText(0, -1), HELP_TEXT)
    expect("line at 3", tuple(text.getTextAtOffset(3, pyatspi.TEXT_BOUNDARY_LINE_START)),
           ("Welcome to the help\n", 0, 20))
    expect("line after 3", tuple(text.getTextAfterOffset(3, pyatspi.TEXT_BOUNDARY_LINE_START)),
           ("Press OK to close.\n", 20, 39))
    expect("word at 9", tuple(text.getTextAtOffset(9, pyatspi.TEXT_BOUNDARY_WORD_START)),
           ("to", 8, 10))
    x, y, width, height = text.getCharacterExtents(1, pyatspi.DESKTOP_COORDS)
    if width <= 0 or height <= 0:
        failures.append(f"viewer box: no extents for a character on screen ({width} x {height})")
    expect("offset at the middle of character 1",
           text.getOffsetAtPoint(x + width // 2, y + height // 2, pyatspi.DESKTOP_COORDS), 1)
    box.queryEditableText().insertText(0, "Hi ", 3)
    expect("text after an insert", text.getText(0, 12), "Hi Welcome t")
    text.addSelection(3, 10)
    expect("selection", tuple(text.getSelection(0)), (3, 10))

    print(f"viewer box: role {box.getRoleName()!r}, name {box.name!r}, "
          f"states {sorted(pyatspi.stateToString(s) for s in states.getStates())}, "
          f"interfaces {sorted(box.get_interfaces())}, {text.characterCount} characters")
    return failures


def main():
    app = find_application(sys.argv[1], 30)
    if app is None:
        print(f"FAIL: no application named {sys.argv[1]!r} on the accessibility bus")
        return 1
    # The window fills its tree once it is shown; wait for the sheet's last row.
    nodes = []
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        nodes = []
        walk(app, nodes)
        if any(n.name == LAST_SHEET_CONTROL for n in nodes):
            break
        time.sleep(0.5)

    failures = []
    controls = [n for n in nodes if n.getRole() in CONTROL_ROLES]
    unnamed = [f"{n.getRoleName()} in {n.parent.getRoleName() if n.parent else '-'}"
               for n in controls if not n.name]
    if unnamed:
        failures.append(f"{len(unnamed)} controls without a name: {unnamed[:10]}")
    names = {n.name for n in controls}
    for name in EXPECTED_NAMES:
        if name not in names:
            failures.append(f"no control named {name!r}")
    combos = [n for n in controls if n.getRole() == pyatspi.ROLE_COMBO_BOX]
    if not any("ClassName" in labels_of(n) for n in combos):
        failures.append("the class box is not labelled 'ClassName'")
    checks = [n for n in controls if n.getRole() == pyatspi.ROLE_CHECK_BOX]
    if len(checks) != 100:
        failures.append(f"{len(checks)} check boxes instead of 100")
    script = [n for n in controls if n.name == "Script for all classes"]
    if script and not script[0].getState().contains(pyatspi.STATE_IS_DEFAULT):
        failures.append("'Script for all classes' is not reported as the default button")

    failures += sheet_name_failures(controls)
    sheet = [n for n in controls if n.getRole() in (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TEXT)
             and re.search(r"IniSkill|MaxSkill|skill name", n.name)]
    if len(sheet) != 250:
        failures.append(f"{len(sheet)} controls of the sheet named by their row, not 250")
    print(f"{len(nodes)} accessible objects, {len(controls)} controls, {len(checks)} check boxes")
    failures += check_viewer_text(app)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
