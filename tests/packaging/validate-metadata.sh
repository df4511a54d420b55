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

# Pedantic hints count as well: the software centres' reviewers read them. Two findings are known
# and stay allowed by name: the project has no web page of its own to give as its homepage (when
# it has one, it goes into a <url type="homepage"> and this allowance goes), and validators
# before AppStream 1.0 do not know the <developer> element that 1.0 asks for.
allowed="url-homepage-missing"
case $(appstreamcli --version) in
*"version: 0."*) allowed="$allowed|unknown-tag developer" ;;
esac
status=0
report=$(appstreamcli validate --pedantic --no-net --explain "$metainfo" 2>&1) || status=$?
findings=$(printf '%s\n' "$report" | grep '^[EWIP]: ' || true)
unexpected=$(printf '%s\n' "$findings" | grep -Ev ": ($allowed)\$" | grep . || true)
if [ -n "$unexpected" ] || { [ "$status" -ne 0 ] && [ -z "$findings" ]; }; then
    printf '%s\n' "$report"
    exit 1
fi

# The launcher named in the menu entry is the one we install.
grep -qx 'Exec=skillwright-launch %f' "$desktop"
echo "metadata valid"
