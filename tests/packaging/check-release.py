#!/usr/bin/env python3
"""One version everywhere, a menu category that fits the package's section, and manual pages that
say what the programs do: skillwright-script's manual lists exactly the options its --help lists.

Usage: check-release.py SOURCE_DIR VERSION SECTION SKILLWRIGHT_SCRIPT
"""

import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

# The desktop menu category a Debian section calls for.
CATEGORY_OF_SECTION = {"utils": "Utility", "editors": "TextEditor"}
APP_ID = "io.github.skillwright.skillwright"
MANUALS = ("skillwright", "skillwright-script", "skillwright-launch")

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def run(tool, argument):
    result = subprocess.run([tool, argument], capture_output=True, text=True)
    check(result.returncode == 0 and result.stderr == "", f"{argument}: {result!r}")
    return result.stdout


def versions(source, version, tool):
    metainfo = ElementTree.parse(f"{source}/packaging/{APP_ID}.metainfo.xml")
    newest = metainfo.find("releases/release")
    check(newest is not None and newest.get("version") == version,
          f"metainfo: newest release is not {version}")
    changelog = read(f"{source}/packaging/changelog").splitlines()[0]
    check(changelog.startswith(f"skillwright ({version}) "),
          f"changelog: newest entry is not {version}: {changelog}")
    first = run(tool, "--version").splitlines()[0]
    check(first == f"skillwright-script (Skillwright) {version}", f"--version says: {first}")
    for name in MANUALS:
        title = read(f"{source}/packaging/man/{name}.1").splitlines()[0]
        check(f'"Skillwright {version}"' in title, f"{name}.1: not for version {version}: {title}")


def menu_category(source, section):
    desktop = read(f"{source}/packaging/{APP_ID}.desktop")
    categories = re.search(r"^Categories=(.*)$", desktop, re.MULTILINE).group(1).split(";")
    wanted = CATEGORY_OF_SECTION.get(section)
    check(wanted in categories, f"section {section}, but the menu categories are {categories}")


def options(text):
    """The option names of an option list, however written: -C, --directory and so on."""
    return set(re.findall(r"(?<![\w-])(--?[A-Za-z][\w-]*)", text))


def manual_text(roff):
    """The plain text of roff source, as far as option names go."""
    text = re.sub(r"\\f[BIRP]", "", roff)
    return text.replace("\\-", "-")


def help_and_manual_agree(source, tool):
    help_text = run(tool, "--help")
    for line in help_text.splitlines():
        check(len(line) <= 80, f"--help: line wider than 80 columns: {line}")
    listed = options("\n".join(l for l in help_text.splitlines() if l.startswith("  ")))
    roff = read(f"{source}/packaging/man/skillwright-script.1")
    section = re.search(r"^\.SH OPTIONS\n(.*?)^\.SH ", roff, re.MULTILINE | re.DOTALL).group(1)
    lines = manual_text(section).splitlines()
    tagged = options("\n".join(lines[i + 1] for i, line in enumerate(lines[:-1]) if line == ".TP"))
    check(listed == {"-C", "--directory", "-o", "--output", "--check", "--format", "--help",
                     "--version"},
          f"--help lists {sorted(listed)}")
    check(listed == tagged, f"--help lists {sorted(listed)}, the manual {sorted(tagged)}")
    check("--help-all" not in manual_text(roff) and "--help-all" not in help_text,
          "--help-all is offered")


def main():
    source, version, section, tool = sys.argv[1:5]
    versions(source, version, tool)
    menu_category(source, section)
    help_and_manual_agree(source, tool)
    for message in failures:
        print("FAIL:", message)
    if failures:
        sys.exit(1)
    print(f"version {version}, section {section}, manual and --help agree")


if __name__ == "__main__":
    main()
