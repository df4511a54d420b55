#!/usr/bin/env python3
"""The sample workspace that ships with the program is what scripts/make-sample writes, its help
texts are in the program's text format, and a script run over it resolves every placeholder.

Usage: check-sample.py SOURCE_DIR SKILLWRIGHT_SCRIPT
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile

KEYS = ["classname", "classnumber", "plotitem", "plotflags", "maxstr", "maxint", "maxdex",
        "other1", "other2", "other3", "triggernumber", "iniskill", "maxskill", "skillname"]
# The letters a Windows-1252 Italian text needs beyond ASCII: single bytes, never UTF-8 pairs.
ITALIAN_LETTERS = set("àèéìòùÀÈÉÌÒÙ".encode("cp1252"))

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def generator_matches(source, sample):
    with tempfile.TemporaryDirectory() as fresh:
        subprocess.run([sys.executable, os.path.join(source, "scripts", "make-sample"), fresh],
                       check=True)
        for name in sorted(os.listdir(fresh)):
            with open(os.path.join(fresh, name), "rb") as a:
                made = a.read()
            path = os.path.join(sample, name)
            check(os.path.exists(path), f"{name}: written by make-sample but not committed")
            if os.path.exists(path):
                with open(path, "rb") as b:
                    check(b.read() == made, f"{name}: differs from what make-sample writes")


def text_lines(data, name):
    check(data.endswith(b"\r\n"), f"{name}: last line has no CR LF")
    check(b"\n" not in data.replace(b"\r\n", b""), f"{name}: LF without CR")
    check(b"\r" not in data.replace(b"\r\n", b""), f"{name}: CR without LF")
    check(b"\x1a" not in data, f"{name}: Ctrl-Z would end the text early")
    return data.split(b"\r\n")[:-1]


def help_texts(sample):
    for name, allowed in (("enhelp.txt", set()), ("ithelp.txt", ITALIAN_LETTERS)):
        with open(os.path.join(sample, name), "rb") as f:
            data = f.read()
        lines = text_lines(data, name)
        check(len(lines) > 100, f"{name}: only {len(lines)} lines")
        stray = sorted({b for b in data if b >= 0x80} - allowed)
        check(not stray, f"{name}: unexpected bytes {[hex(b) for b in stray]} (UTF-8?)")
    with open(os.path.join(sample, "ithelp.txt"), "rb") as f:
        check(any(b >= 0x80 for b in f.read()), "ithelp.txt: no accented letter at all")


def data_files(sample):
    with open(os.path.join(sample, "Classi.zek"), "rb") as f:
        classes = [c.decode("cp1252") for c in text_lines(f.read(), "Classi.zek")]
    check(5 <= len(classes) <= 7, f"Classi.zek: {len(classes)} classes")
    check(classes == sorted(classes, key=str.casefold), "Classi.zek: not sorted")
    with open(os.path.join(sample, "SkillsName.zek"), "rb") as f:
        check(len(text_lines(f.read(), "SkillsName.zek")) == 50, "SkillsName.zek: not 50 lines")
    for name in classes:
        with open(os.path.join(sample, name + "General.zek"), "rb") as f:
            check(len(text_lines(f.read(), name + "General.zek")) == 10,
                  f"{name}General.zek: not 10 lines")
        with open(os.path.join(sample, name + "Skills.zek"), "rb") as f:
            skills = f.read()
        check(len(skills) == 800, f"{name}Skills.zek: {len(skills)} bytes")
        records = [skills[i:i + 16] for i in range(0, len(skills), 16)]
        check(all(r[0] in (0, 1) and r[8] in (0, 1) and r[5:8] == b"\0\0\0" for r in records),
              f"{name}Skills.zek: a flag is not 0/1 or IniSkill is wider than a byte")
        check(any(r[0] for r in records) and any(r[8] for r in records),
              f"{name}Skills.zek: no skill is checked in one of the two columns")
    return classes


def templates_use_every_key(sample):
    text = b""
    for section in ("EditSkillClass", "EditTrig", "EditPlotItem"):
        for part in "123":
            name = f"{section}{part}.zek"
            with open(os.path.join(sample, name), "rb") as f:
                data = f.read()
            text_lines(data, name)
            text += data
    used = set(re.findall(rb"\$\$zek&&([^$]*)\$\$", text, re.IGNORECASE))
    known = {key.encode() for key in KEYS}
    for key in sorted(known - used):
        check(False, f"templates: key {key.decode()} is never used")
    check(used <= known, f"templates: unknown keys {sorted(used - known)}")


def script_runs(sample, tool, classes):
    with tempfile.TemporaryDirectory() as work:
        shutil.copytree(sample, work, dirs_exist_ok=True)
        run = subprocess.run([tool, "-C", work, "-o", "-"], capture_output=True)
        check(run.returncode == 0, f"skillwright-script failed: {run.stderr!r}")
        out = run.stdout
        check(b"$$" not in out and b"&&" not in out, "script: a placeholder was left unexpanded")
        for section in (b"[SKILLCLASS ", b"[TRIG ", b"[PLOTITEM "):
            check(out.count(section) == len(classes), f"script: {section!r} not once per class")
        for name in classes:
            check(f"NAME={name}\r\n".encode("cp1252") in out, f"script: class {name} missing")
        check(b"SETSKILL " in out and b"SKILL=" in out and b"TEACH=" in out,
              "script: a per-skill part was never repeated")


def main():
    source, tool = sys.argv[1], sys.argv[2]
    sample = os.path.join(source, "sample")
    generator_matches(source, sample)
    help_texts(sample)
    classes = data_files(sample)
    templates_use_every_key(sample)
    script_runs(sample, tool, classes)
    for message in failures:
        print("FAIL:", message)
    if failures:
        sys.exit(1)
    print("sample workspace checks passed")


if __name__ == "__main__":
    main()
