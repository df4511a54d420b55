#!/bin/bash
# Starts the editor on a small workspace on a virtual display with the accessibility bridge on,
# and reads its controls and the help viewer's text back through a real accessibility bus, as a
# screen reader would.
# Skips (exit 77) when a piece of the desktop it needs is not installed.
#
# Usage: atspi-names.sh [--window-manager] PROGRAM CHECKER
set -u
here=$(dirname "$0")
desktop=(--session-bus)
if [ "${1:-}" = --window-manager ]; then
    desktop+=(--window-manager)
    shift
fi
program=$1
checker=$2

# The system's Python: a python3 of its own earlier in PATH does not see Debian's modules.
python=""
for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c 'import pyatspi' 2>/dev/null; then
        python=$candidate
        break
    fi
done
if [ -z "$python" ]; then
    echo "SKIP: python3-pyatspi is missing"
    exit 77
fi
if [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
    echo "SKIP: at-spi2-core is missing"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Bard\r\nMage\r\nRogue\r\n' >"$work/Classi.zek"
printf '1\r\n0\r\n0\r\n100\r\n100\r\n100\r\n\r\n\r\n\r\n0\r\n' >"$work/BardGeneral.zek"
printf '2\r\n0\r\n0\r\n100\r\n100\r\n100\r\n\r\n\r\n\r\n0\r\n' >"$work/MageGeneral.zek"
# Skill names for rows 1 and 7, the other 48 empty.
{ printf 'Swordplay\r\n'; for _ in 2 3 4 5 6; do printf '\r\n'; done; printf 'Herbalism\r\n'
  for _ in $(seq 8 50); do printf '\r\n'; done; } >"$work/SkillsName.zek"
printf 'Welcome to the help\r\nPress OK to close.\r\n' >"$work/enhelp.txt"
printf '3\r\n0\r\n0\r\n100\r\n100\r\n100\r\n\r\n\r\n\r\n0\r\n' >"$work/RogueGeneral.zek"
for part in 1 2 3; do # the templates, so that a script run gets as far as its viewer
    for section in SkillClass Trig PlotItem; do
        printf '%s %s $$zek&&classname$$\r\n' "$section" "$part" >"$work/Edit$section$part.zek"
    done
done

read_back() {
    # One folder in File > Open Recent: this one.
    mkdir -p "$XDG_CONFIG_HOME/skillwright"
    printf '[General]\nrecentFolders=%s\n' "$work" >"$XDG_CONFIG_HOME/skillwright/skillwright.conf"
    (cd "$work" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$program") >"$work/program.log" 2>&1 &
    local app=$!
    "$python" "$checker" skillwright
    local result=$?
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    [ $result -eq 0 ] || cat "$work/program.log"
    return $result
}
export -f read_back
export work program checker python
"$here/virtual-desktop.sh" "${desktop[@]}" -- bash -c read_back
