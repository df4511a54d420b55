#!/bin/bash
# Removing a Debian root of scripts/test-on-debian (scripts/debian-root.sh): never a folder it did
# not make, never through a mount into the rest of the machine, never while something under the
# root stays mounted. Runs in a mount namespace of its own, so what it mounts goes with it; skips
# (77) where it may not mount. Usage: debian-root-removal.sh SOURCE_DIR
set -u
source_dir=$1
if [ -z "${SKILLWRIGHT_IN_NAMESPACE:-}" ]; then
    if [ "$(id -u)" -ne 0 ] || ! unshare --mount true 2>/dev/null; then
        echo "SKIP: needs root and mount namespaces (unshare --mount)"
        exit 77
    fi
    SKILLWRIGHT_IN_NAMESPACE=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
source "$source_dir/scripts/debian-root.sh"
scratch=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; umount -R "$scratch"/*/* 2>/dev/null; rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
mounted_under() { findmnt -rn -o TARGET | grep -c "^$1/"; }

# A folder without the mark, named directly or through a link, stays whole.
mkdir "$scratch/plain"
echo kept >"$scratch/plain/file"
ln -s "$scratch/plain" "$scratch/link"
for name in plain link; do
    debian_root_remove "$scratch/$name" 2>/dev/null && fail "removed $name, a folder it did not make"
    [ -f "$scratch/plain/file" ] || fail "the unmarked folder lost its file through $name"
done

# Nested mounts come off first; a bind mount of a folder outside (the same file system, which
# rm --one-file-system alone would walk into) keeps its files.
debian_root_make "$scratch/root"
mkdir -p "$scratch/root/proc" "$scratch/root/home/outside" "$scratch/outside"
echo precious >"$scratch/outside/file"
mount -t tmpfs tmpfs "$scratch/root/proc"
mkdir "$scratch/root/proc/deep"
mount -t tmpfs tmpfs "$scratch/root/proc/deep"
mount --bind "$scratch/outside" "$scratch/root/home/outside"
debian_root_remove "$scratch/root" || fail "a root with its mounts was not removed"
[ ! -e "$scratch/root" ] || fail "the root is still there"
[ "$(mounted_under "$scratch/root")" -eq 0 ] || fail "something is still mounted under the root"
[ "$(cat "$scratch/outside/file" 2>/dev/null)" = precious ] || fail "a file outside went with it"

# A mount that cannot come off (a process works in it) keeps the whole root; once it is free,
# the root goes.
debian_root_make "$scratch/busy"
mkdir "$scratch/busy/proc"
mount -t tmpfs tmpfs "$scratch/busy/proc"
echo inside >"$scratch/busy/proc/file"
(cd "$scratch/busy/proc" && exec sleep 60) &
worker=$!
sleep 0.2
debian_root_remove "$scratch/busy" 2>/dev/null && fail "removed a root with a busy mount"
[ -f "$scratch/busy/proc/file" ] || fail "files under a busy mount were removed"
kill "$worker"
wait "$worker" 2>/dev/null
debian_root_remove "$scratch/busy" || fail "the root was not removed once its mount was free"
[ ! -e "$scratch/busy" ] || fail "the freed root is still there"

[ "$failures" -eq 0 ] && echo "root removal: every case held"
exit $((failures > 0))
