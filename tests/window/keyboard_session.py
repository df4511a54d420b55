#!/usr/bin/env python3
"""Replays the README's keyboard session through the real window with key presses alone, and
checks the files after the steps that write them. Each step's keys are the ones its README text
names in bold, in that order, so the session fails when the program's keys and the README's
words part.

Usage: keyboard_session.py APPLICATION_NAME, with SKILLWRIGHT_README naming the README
"""

import os
import re
import shutil
import subprocess
import sys
import time

import pyatspi

from atspi_names import LAST_SHEET_CONTROL, find_application, walk, wait_for

WORK = os.environ["work"]
CLASS = "Yew"
NUMBER = "77"
TEMPLATE_LINE = "; typed by keys"
SCRIPT_NAME = "keys-script.txt"

# How the README writes a key, and what xdotool calls it.
KEY_NAMES = {"Page Down": "Next", "Page Up": "Prior", "Enter": "Return", "Tab": "Tab", "Space": "space", "Escape": "Escape",
             "Down": "Down", "Up": "Up", "F1": "F1", "E": "e"}


def xdotool_key(readme_key):
    if readme_key in KEY_NAMES:
        return KEY_NAMES[readme_key]
    parts = readme_key.split("+")
    return "+".join([p.lower() for p in parts[:-1]] + [KEY_NAMES.get(parts[-1], parts[-1].lower())])


def readme_steps(path):
    """The numbered steps of the README's session, by number, with their bold keys in order."""
    text = open(path, encoding="utf-8").read()
    session = text[text.index("A whole session by keyboard"):]
    steps = {}
    for match in re.finditer(r"^(\d+)\. (.*?)(?=^\d+\. |^\s*$)", session, re.M | re.S):
        steps[int(match.group(1))] = re.findall(r"\*\*([^*]+)\*\*", match.group(2))
        if int(match.group(1)) == 12:
            break
    return steps


def press(key, times=1):
    for _ in range(times):
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)
        time.sleep(0.3)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)
    time.sleep(0.3)


def showing(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def dialog_named(app, name, seconds=10):
    return wait_for(app, lambda n: n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FILE_CHOOSER)
                    and showing(n) and (name is None or n.name == name), seconds)


def dialog_gone(app, name, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if dialog_named(app, name, 0.2) is None:
            return True
    return False


def focused_name(app):
    nodes = []
    walk(app, nodes)
    names = [n.name for n in nodes if n.getState().contains(pyatspi.STATE_FOCUSED)]
    return names[-1] if names else None


def wait_until(check, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return True
        time.sleep(0.2)
    return False


def read(name):
    try:
        with open(os.path.join(WORK, name), "rb") as f:
            return f.read()
    except FileNotFoundError:
        return None


class Session:
    def __init__(self, app, steps):
        self.app = app
        self.steps = steps
        self.failures = []

    def keys(self, step, expected):
        """The README's bold keys of `step` must be `expected`, in order."""
        if self.steps.get(step) != expected:
            self.failures.append(f"step {step}: the README names the keys {self.steps.get(step)}, "
                                 f"the session presses {expected}")

    def fail(self, step, what):
        self.failures.append(f"step {step}: {what}")

    def step1(self):
        self.keys(1, [])
        if not wait_until(lambda: focused_name(self.app) == "ClassName"):
            self.fail(1, f"the focus is on {focused_name(self.app)!r}, not in the class box")

    def step2(self):
        self.keys(2, ["Alt+A", "Enter"])
        press("alt+a")
        if dialog_named(self.app, "Add a class") is None:
            return self.fail(2, "Alt+A opened no prompt")
        type_text(CLASS)
        press("Return")
        if not dialog_gone(self.app, "Add a class"):
            self.fail(2, "Enter did not close the prompt")

    def step3(self):
        self.keys(3, ["Alt+N"])
        press("alt+n")
        box = wait_for(self.app, lambda n: n.getRole() == pyatspi.ROLE_COMBO_BOX, 5)
        if box is None or box.name != CLASS:
            self.fail(3, f"the class box shows {box.name if box else None!r}, not {CLASS}")

    def step4(self):
        self.keys(4, ["Tab", "Tab"])
        press("Tab")
        if focused_name(self.app) != "ClassNumber":
            return self.fail(4, f"Tab went to {focused_name(self.app)!r}, not ClassNumber")
        type_text(NUMBER)
        press("Tab")

    def step5(self):
        self.keys(5, ["Alt+1", "Space", "Tab", "Down", "Up", "Page Down", "Page Up"])
        press("alt+1")
        if not self.focus_on(5, "Alt+1", "IniSkill", 1):
            return
        press("space")
        press("Tab")
        if not self.focus_on(5, "Tab", "IniSkill value", 1):
            return
        type_text("30")
        for key, row in (("Down", 2), ("Up", 1), ("Next", 11), ("Prior", 1)):
            press(key)
            if not self.focus_on(5, key, "IniSkill value", row):
                return

    def focus_on(self, step, key, control, row):
        """Whether the focus is on `control` of sheet row `row`, read by its spoken name."""
        name = focused_name(self.app) or ""
        if re.fullmatch(rf"(Row {row}, {control}|.*, {control}, row {row})", name):
            return True
        self.fail(step, f"{key} went to {name!r}, not row {row}'s {control}")
        return False

    def step6(self):
        self.keys(6, ["Ctrl+S"])
        press("ctrl+s")
        general = lambda: (read(CLASS + "General.zek") or b"").startswith(NUMBER.encode() + b"\r\n")
        if not wait_until(general):
            self.fail(6, f"{CLASS}General.zek holds {read(CLASS + 'General.zek')!r}")
        # Row 1's record: IniSkill ticked, its value 30, MaxSkill unticked, the fresh 1000.
        skills = (read(CLASS + "Skills.zek") or b"")
        if skills[:16] != bytes.fromhex("01000000 1e000000 00000000 e8030000"):
            self.fail(6, f"{CLASS}Skills.zek does not hold row 1 as typed: {skills[:16].hex()}")

    def step7(self):
        self.keys(7, ["Alt+T", "Tab", "Enter", "Escape"])
        press("alt+t")
        if dialog_named(self.app, "Template editor: TRIG") is None:
            return self.fail(7, "Alt+T opened no template editor")
        type_text(TEMPLATE_LINE)
        press("Return")
        press("Tab", 3)  # PARTE 2, PARTE 3, then OK
        press("Return")
        if not dialog_gone(self.app, "Template editor: TRIG"):
            return self.fail(7, "the template editor did not close")
        trig = read("EditTrig1.zek") or b""
        if not trig.startswith(TEMPLATE_LINE.encode() + b"\r\n"):
            self.fail(7, f"EditTrig1.zek begins {trig[:40]!r}")

    def step8(self):
        self.keys(8, ["Alt+C"])
        press("alt+c")
        if dialog_named(self.app, "Script viewer") is None:
            self.fail(8, "Alt+C opened no script viewer")

    def step9(self):
        self.keys(9, ["Tab", "Enter", "Enter"])
        press("Tab")
        press("Return")
        if dialog_named(self.app, None, 10) is None or not wait_until(
                lambda: dialog_named(self.app, "Script viewer", 0.2) is not None and
                len([n for n in self.dialogs() if n.name != "Script viewer"]) > 0, 10):
            return self.fail(9, "Save As opened no save dialog")
        time.sleep(0.5)
        type_text(SCRIPT_NAME)
        press("Return")
        if not dialog_gone(self.app, "Script viewer"):
            return self.fail(9, "saving did not close the viewer")
        saved = read(SCRIPT_NAME)
        if saved is None or saved != read("roravad_tmp.txt"):
            self.fail(9, f"{SCRIPT_NAME} is not the script written: {saved[:40] if saved else None!r}")

    def dialogs(self):
        nodes = []
        walk(self.app, nodes)
        return [n for n in nodes if n.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_FILE_CHOOSER)
                and showing(n)]

    def step10(self):
        self.keys(10, ["F1", "Tab", "Enter"])
        press("F1")
        if dialog_named(self.app, "Help") is None:
            return self.fail(10, "F1 opened no help")
        press("Tab", 2)  # past Save As to OK
        press("Return")
        if not dialog_gone(self.app, "Help"):
            self.fail(10, "Tab twice and Enter did not close the help")

    def step11(self):
        self.keys(11, ["Alt+N", "Alt+D"])
        press("alt+n")
        press("alt+d")
        gone = lambda: read(CLASS + "General.zek") is None and read(CLASS + "Skills.zek") is None
        if not wait_until(gone):
            return self.fail(11, f"{CLASS}'s files are still there")
        if CLASS.encode() + b"\r\n" in (read("Classi.zek") or b""):
            self.fail(11, f"Classi.zek still lists {CLASS}")
        if focused_name(self.app) != "ClassName":
            self.fail(11, f"the focus is on {focused_name(self.app)!r}, not the class box")

    def run(self, program_pid):
        for n in range(1, 12):
            getattr(self, f"step{n}")()
            if self.failures:
                return
        self.keys(12, ["Alt+F", "E"])
        press("alt+f")
        time.sleep(0.5)
        press("e")
        if not wait_until(lambda: not os.path.exists(f"/proc/{program_pid}"), 10):
            self.fail(12, "Alt+F, E did not end the program")


def main():
    if shutil.which("xdotool") is None:
        print("SKIP: xdotool is missing")
        return 77
    steps = readme_steps(os.environ["SKILLWRIGHT_README"])
    app = find_application(sys.argv[1], 30)
    if app is None:
        print(f"FAIL: no application named {sys.argv[1]!r} on the accessibility bus")
        return 1
    wait_for(app, lambda n: n.name == LAST_SHEET_CONTROL, 30)
    if wait_for(app, lambda n: n.getRole() == pyatspi.ROLE_FRAME
                and n.getState().contains(pyatspi.STATE_ACTIVE), 10) is None:
        print("FAIL: the window never became active")
        return 1
    time.sleep(1.0)
    session = Session(app, steps)
    session.run(app.get_process_id())
    for failure in session.failures:
        print("FAIL:", failure)
    if not session.failures:
        print("the README's session, steps 1 to 12, by keys alone: all done")
    return 1 if session.failures else 0


if __name__ == "__main__":
    sys.exit(main())
