#!/usr/bin/env python3
"""Reads the running editor window through the accessibility bus, as a screen reader does, and
checks that every control a person can reach has a name.

Usage: atspi_names.py APPLICATION_NAME
"""

import sys
import time

import pyatspi

CONTROL_ROLES = {
    pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PASSWORD_TEXT,
}
EXPECTED_NAMES = [
    "ClassNumber", "maxSTR", "Other3", "TriggerNumber",
    "Row 1 IniSkill selected", "Row 7 IniSkill value", "Row 7 MaxSkill selected",
    "Row 7 MaxSkill value", "Row 7 skill name", "Row 50 skill name",
    "Save this class", "Script for all classes",
]


def find_application(name, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.25)
    return None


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
        if any(n.name == "Row 50 skill name" for n in nodes):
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

    print(f"{len(nodes)} accessible objects, {len(controls)} controls, {len(checks)} check boxes")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
