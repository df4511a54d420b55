#!/bin/bash
# Runs a command on a virtual X display of its own (1024 x 768), if asked under a window manager
# and on a private session bus, with a temporary home. Exits 77, the skip code, when a piece of
# that desktop is not installed; otherwise with the command's status.
#
# Usage: virtual-desktop.sh [--window-manager] [--session-bus] -- COMMAND [ARG...]
set -u
window_manager=false
session_bus=false
while [ $# -gt 0 ] && [ "$1" != -- ]; do
    case $1 in
    --window-manager) window_manager=true ;;
    --session-bus) session_bus=true ;;
    *) echo "virtual-desktop.sh: unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
shift

need() {
    if ! command -v "$1" >/dev/null; then
        echo "SKIP: $1 is missing (package $2)"
        exit 77
    fi
}
need Xvfb xvfb
$window_manager && need openbox openbox && need xprop x11-utils
if $session_bus; then
    need dbus-run-session dbus
    args=()
    $window_manager && args+=(--window-manager)
    exec dbus-run-session -- "$0" "${args[@]}" -- "$@"
fi

scratch=$(mktemp -d)
pids=()
finish() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$scratch"
}
trap finish EXIT
mkdir -p "$scratch/home/.config" "$scratch/home/.local/share" "$scratch/home/.cache" \
    "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/runtime XDG_CONFIG_HOME=$scratch/home/.config
export XDG_DATA_HOME=$scratch/home/.local/share XDG_CACHE_HOME=$scratch/home/.cache
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" \
    >"$scratch/xvfb.log" 2>&1 &
pids+=($!)
display=""
for _ in $(seq 200); do
    display=$(cat "$scratch/display")
    [ -n "$display" ] && break
    sleep 0.1
done
if [ -z "$display" ]; then
    echo "FAIL: the virtual display did not start"
    cat "$scratch/xvfb.log"
    exit 1
fi
export DISPLAY=:$display

if $window_manager; then
    openbox >"$scratch/openbox.log" 2>&1 &
    pids+=($!)
    # Ready once it has announced itself on the root window.
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
        sleep 0.1
    done
fi

# Under AddressSanitizer, libxkbcommon-x11 (reached by Qt's X11 platform at start-up) hands
# strndup a name that is bounded by its length, not terminated, which strict string checks
# report as an overflow. Relax that one check for the programs on this display; the offscreen
# tests keep it.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:strict_string_checks=0"
fi

"$@"
