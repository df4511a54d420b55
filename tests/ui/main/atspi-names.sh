#!/bin/bash
# Starts the editor on a small workspace on a virtual display with the accessibility bridge on,
# and reads its controls back through a real accessibility bus, as a screen reader would.
# Skips (exit 77) when a piece of the desktop it needs is not installed.
#
# Usage: atspi-names.sh PROGRAM CHECKER
set -u
program=$1
checker=$2

for tool in dbus-run-session Xvfb; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing (packages dbus, xvfb)"
        exit 77
    fi
done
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

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/work" "$scratch/runtime"
chmod 700 "$scratch/runtime"
printf 'Bard\r\nMage\r\n' >"$scratch/work/Classi.zek"
printf '1\r\n0\r\n0\r\n100\r\n100\r\n100\r\n\r\n\r\n\r\n0\r\n' >"$scratch/work/BardGeneral.zek"
printf '2\r\n0\r\n0\r\n100\r\n100\r\n100\r\n\r\n\r\n\r\n0\r\n' >"$scratch/work/MageGeneral.zek"

export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime
export XDG_CONFIG_HOME=$scratch/home/.config XDG_DATA_HOME=$scratch/home/.local/share
export XDG_CACHE_HOME=$scratch/home/.cache
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

run_on_bus() {
    local program=$1 checker=$2 scratch=$3 python=$4
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" \
        >"$scratch/xvfb.log" 2>&1 &
    local xvfb=$!
    local display="" tries=0
    while [ -z "$display" ] && [ $tries -lt 200 ]; do
        sleep 0.1
        display=$(cat "$scratch/display")
        tries=$((tries + 1))
    done
    if [ -z "$display" ]; then
        echo "FAIL: the virtual display did not start"
        cat "$scratch/xvfb.log"
        kill "$xvfb" 2>/dev/null
        return 1
    fi
    export DISPLAY=:$display
    (cd "$scratch/work" &&
        QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 \
            exec "$program") >"$scratch/program.log" 2>&1 &
    local app=$!
    "$python" "$checker" skillwright
    local result=$?
    kill "$app" 2>/dev/null
    wait "$app" 2>/dev/null
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
    if [ $result -ne 0 ]; then
        echo "--- program output"
        cat "$scratch/program.log"
    fi
    return $result
}
export -f run_on_bus
dbus-run-session -- bash -c 'run_on_bus "$@"' run_on_bus "$program" "$checker" "$scratch" "$python"
