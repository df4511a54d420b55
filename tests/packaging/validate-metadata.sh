#!/bin/sh
# The menu entry and the AppStream data pass the validators that desktops and software centres
# apply. Usage: validate-metadata.sh DESKTOP_FILE METAINFO_FILE
set -eu
desktop=$1
metainfo=$2

# desktop-file-validate exits 0 on warnings too; a warning here is a fault as well.
report=$(desktop-file-validate "$desktop")
if [ -n "$report" ]; then
    printf '%s\n' "$report"
    exit 1
fi

# Pedantic hints count as well: the software centres' reviewers read them.
report=$(appstreamcli validate --pedantic --no-net --explain "$metainfo") || {
    printf '%s\n' "$report"
    exit 1
}
if printf '%s\n' "$report" | grep -q '^[EWIP]: '; then
    printf '%s\n' "$report"
    exit 1
fi

# The launcher named in the menu entry is the one we install.
grep -qx 'Exec=skillwright-launch %f' "$desktop"
echo "metadata valid"
