#!/bin/bash
# Runs a command as a screen reader's presence makes it run: the session bus's accessibility
# status says a reader is on, so Qt's accessibility bridge turns active and the program sends its
# notices. Meant to run inside virtual-desktop.sh --session-bus (a private bus and display).
# Skips (exit 77) when the accessibility bus is not installed.
#
# Usage: with-screen-reader.sh COMMAND [ARG...]
set -u
if [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
    echo "SKIP: at-spi2-core is missing"
    exit 77
fi
if ! command -v dbus-send >/dev/null; then
    echo "SKIP: dbus-send is missing (package dbus)"
    exit 77
fi
dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    variant:boolean:true >/dev/null || exit 1
export SKILLWRIGHT_SCREEN_READER=1
exec "$@"
