#!/bin/sh
# Runs a command in a user namespace of its own whose limit of inotify watches is LIMIT, as on a
# system whose watches are used up; the limit binds that namespace alone (user.max_inotify_watches
# is kept per namespace), never the machine's. Exits 77, the skip code, where no such namespace
# can be made; otherwise with the command's status.
#
# Usage: few-watches.sh LIMIT COMMAND [ARG...]
set -u
limit=$1
shift
if ! command -v unshare >/dev/null; then
    echo "SKIP: unshare is missing (package util-linux)"
    exit 77
fi
# A root that is itself in a namespace of its own (a chroot under another unshare) may not make
# one more.
if ! unshare --user --map-root-user true 2>/dev/null; then
    echo "SKIP: no user namespace can be made here"
    exit 77
fi
exec unshare --user --map-root-user sh -c '
    if ! echo "$0" > /proc/sys/user/max_inotify_watches 2>/dev/null; then
        echo "SKIP: no user namespace with a limit of its own here"
        exit 77
    fi
    exec "$@"' "$limit" "$@"
