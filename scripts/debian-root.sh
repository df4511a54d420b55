# Shared by scripts/test-on-debian and CI: a minimal Debian root made with debootstrap, run in a
# mount and process namespace of its own. Nothing of the host is bound into it (debootstrap makes
# the device nodes a build needs), so removing the root can never reach the host's files, and
# every process started inside ends with the namespace.

# The code name debootstrap wants, from a version number or a code name.
debian_suite() {
    case $1 in
    12 | bookworm) echo bookworm ;;
    13 | trixie) echo trixie ;;
    14 | forky) echo forky ;;
    *) echo "unknown Debian release: $1" >&2; return 2 ;;
    esac
}

# The Debian archive this machine already takes its packages from.
debian_mirror() {
    apt-get indextargets --format '$(REPO_URI) $(LABEL)' 'Identifier: Packages' |
        awk '$2 == "Debian" { print $1; exit }' | grep . ||
        echo http://deb.debian.org/debian/
}

# Mount points under $1 as the host sees them, deepest first.
debian_root_mounts() {
    findmnt -rn -o TARGET | awk -v root="$1" 'index($0, root "/") == 1 || $0 == root' | sort -r
}

# Made in every root before debootstrap fills it: a folder without it is not removed, whatever
# SKILLWRIGHT_DEBIAN_ROOT names.
debian_root_mark=.made-by-skillwright-test-on-debian

# An empty folder for a new root, marked as one.
debian_root_make() {
    mkdir "$1" && touch "$1/$debian_root_mark"
}

# Ends what a killed earlier run left running in the root, unmounts what it left mounted, checks
# that nothing is mounted under it any more, and only then removes it, on its own file system.
debian_root_remove() {
    local root=$1 proc target
    [ -e "$root" ] || return 0
    root=$(realpath "$root")
    if [ ! -f "$root/$debian_root_mark" ] || [ "$root" = / ]; then
        echo "$root was not made by scripts/test-on-debian, not removing it" >&2
        return 1
    fi
    for proc in /proc/[0-9]*; do
        case $(readlink "$proc/root" 2>/dev/null) in
        "$root" | "$root"/*) kill -KILL "${proc#/proc/}" 2>/dev/null || true ;;
        esac
    done
    while read -r target; do
        umount -R "$target" 2>/dev/null || true
    done < <(debian_root_mounts "$root")
    if [ -n "$(debian_root_mounts "$root")" ]; then
        echo "still mounted under $root, not removing it:" >&2
        debian_root_mounts "$root" >&2
        return 1
    fi
    rm -rf --one-file-system "$root"
}

# Runs a command as root inside the Debian root $1, in the folder $2 there, with a clean
# environment. The kernel file systems are mounted in the namespace only and unmounted before it
# ends. When the shell that called this is killed, unshare is too, and with it every process of
# the namespace, so a killed run leaves no process and no mount, only the root's files.
debian_root_run() {
    local root=$1 dir=$2
    shift 2
    setpriv --pdeathsig KILL \
        unshare --mount --propagation private --pid --fork --kill-child=SIGKILL \
        chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb CI="${CI:-}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c '
            set -u
            mount -t proc proc /proc
            mount -t sysfs -o ro sysfs /sys
            mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts /dev/pts
            mount -t tmpfs -o mode=1777 tmpfs /dev/shm
            status=0
            (cd "$0" && "$@") || status=$?
            umount -R /dev/shm /dev/pts /sys /proc
            exit "$status"' "$dir" "$@"
}
