#!/bin/bash
# The editor window traced while another user plays games with its files: in a folder open to
# everyone, user 65534 swaps the class list, the skill names and the shown class's files, again
# and again, for FIFOs (each with a writer waiting for a reader), links to an 8 GB sparse file of
# their own and 8 GB sparse files, while the person presses Ctrl+S. Afterwards:
#   - no FIFO was opened: no waiting writer was let through, and the window opened those names
#     only by a handle that opens nothing (O_PATH);
#   - no file was read past the change check's bound (1 MiB) from one open, and the other user's
#     huge file never at all;
#   - a key pressed afterwards (F1, the help) is handled.
# Runs under virtual-desktop.sh --window-manager; needs root (another user) and strace, xdotool.
#
# Usage: window-under-file-games.sh PROGRAM SAMPLE_DIR   (KEEP_WORK=1 keeps the trace and folders)
set -u
program=$1
sample=$2
for tool in strace xdotool setpriv truncate python3; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is missing"
        exit 77
    fi
done
if [ "$(id -u)" != 0 ]; then
    echo "SKIP: needs root, to play another user"
    exit 77
fi

work=$(mktemp -d)
chmod 755 "$work"
ws=$work/ws
attacker=$work/attacker
window=""
# The writers still waiting on FIFOs nobody opened, by the ids the games noted.
stopWriters() {
    [ -f "$attacker/writers" ] && xargs -r kill <"$attacker/writers" 2>/dev/null
    rm -f "$attacker/writers"
}
finish() {
    [ -n "$window" ] && kill "$(head -1 "$work/trace" | cut -d' ' -f1)" 2>/dev/null &&
        wait "$window" 2>/dev/null
    stopWriters
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap finish EXIT
mkdir "$ws" "$attacker"
cp "$sample"/* "$ws"/
chmod 0777 "$ws"
chown 65534:65534 "$attacker"
chmod 0700 "$attacker"
# The bound of the change check, and what a load may read of the small files of this workspace.
bound=$((1 << 20))

strace -f -qq -y -o "$work/trace" -e trace=openat,read,pread64,close \
    "$program" "$ws" >"$work/window.log" 2>&1 &
window=$!
if ! timeout 60 xdotool search --sync --onlyvisible --name '^Skillwright' >/dev/null; then
    echo "FAIL: the window did not appear"
    cat "$work/window.log"
    exit 1
fi
sleep 2 # the first activation loads the first class

cat >"$attacker/games.sh" <<'EOF'
#!/bin/bash
# Another user's games: each watched name in turn becomes a FIFO, a link to a huge file of ours,
# a huge sparse file, and itself again.
ws=$1
attacker=$2
rounds=$3
truncate -s 8G "$attacker/huge"
names=(Classi.zek SkillsName.zek BardGeneral.zek BardSkills.zek)
for name in "${names[@]}"; do cp "$ws/$name" "$attacker/$name.orig"; done
for round in $(seq "$rounds"); do
    for name in "${names[@]}"; do
        new="$ws/.new-$round-$name"
        case $((round % 3)) in
        0)
            mkfifo -m 0666 "$new"
            # Let through only if someone opens the FIFO to read it.
            (exec 3>"$new" && echo "released: $name round $round" >>"$attacker/released") &
            echo $! >>"$attacker/writers"
            sleep 0.05
            ;;
        1) ln -s "$attacker/huge" "$new" ;;
        2) truncate -s 8G "$new" ;;
        esac
        mv -f "$new" "$ws/$name"
    done
    sleep 0.4
    for name in "${names[@]}"; do
        cp "$attacker/$name.orig" "$ws/.back-$name" && mv -f "$ws/.back-$name" "$ws/$name"
    done
    sleep 0.2
done
EOF
chmod 0755 "$attacker/games.sh"
chown 65534:65534 "$attacker/games.sh"

setpriv --reuid=65534 --regid=65534 --clear-groups -- "$attacker/games.sh" "$ws" "$attacker" 12 2>"$work/games.log" &
games=$!
main=$(xdotool search --onlyvisible --name '^Skillwright' | head -1)
while kill -0 "$games" 2>/dev/null; do
    xdotool windowactivate --sync "$main" 2>/dev/null
    xdotool key --clearmodifiers ctrl+s
    sleep 0.5
    # Whatever the save or the change check asked: the answer that writes and reloads nothing.
    xdotool key --clearmodifiers Escape
    sleep 0.5
done
wait "$games"

status=0
# A question may still be open about the last change: it is answered, then the help is asked for.
for _ in 1 2 3; do
    xdotool key --clearmodifiers Escape
    sleep 0.5
done
xdotool windowactivate --sync "$main" 2>/dev/null
xdotool key --clearmodifiers F1
if ! timeout 60 xdotool search --sync --onlyvisible --name '^Form5$' >/dev/null; then
    echo "FAIL: F1 after the games was not handled: the help viewer did not open; windows:"
    for id in $(xdotool search --onlyvisible --name .); do xdotool getwindowname "$id"; done
    status=1
fi
# The window itself, not strace, which would stay to wait for it.
kill "$(head -1 "$work/trace" | cut -d' ' -f1)" 2>/dev/null
wait "$window" 2>/dev/null
window=""
stopWriters

if [ -s "$attacker/released" ]; then
    echo "FAIL: a FIFO was opened by the window:"
    cat "$attacker/released"
    status=1
fi

python3 - "$work/trace" "$ws" "$attacker/huge" "$bound" <<'EOF' || status=1
import re
import sys

trace, ws, huge, bound = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
watched = {"Classi.zek", "SkillsName.zek", "BardGeneral.zek", "BardSkills.zek"}
lines = open(trace, errors="replace").read().splitlines()
main = lines[0].split()[0]
opened = re.compile(r'^openat\((?P<at>[^,]+), "(?P<name>[^"]*)", (?P<flags>[A-Z_|]+).*\) = (?P<fd>\d+)<(?P<path>[^>]*)>')
read = re.compile(r'^p?read(64)?\((?P<fd>\d+)<(?P<path>[^>]*)>, .*\) = (?P<got>\d+)')
closed = re.compile(r'^close\((?P<fd>\d+)')
failures = []
per_open = {}
looks = 0
for line in lines:
    pid, _, call = line.partition(" ")
    if pid != main:
        continue
    call = call.strip()
    m = opened.match(call)
    if m:
        name = m["name"].rsplit("/", 1)[-1]
        if name in watched and "O_PATH" not in m["flags"]:
            failures.append("opened by name, not through a held handle: " + call)
        if m["path"] == huge or m["path"].startswith(huge):
            failures.append("the other user's huge file opened: " + call)
        if m["path"].startswith(ws + "/") and "O_PATH" not in m["flags"]:
            per_open[m["fd"]] = [m["path"], 0]
        if m["name"].startswith("/proc/self/fd/"):
            looks += 1
        continue
    m = read.match(call)
    if m:
        if m["path"] == huge:
            failures.append("the other user's huge file read: " + call)
        if m["fd"] in per_open:
            per_open[m["fd"]][1] += int(m["got"])
            if per_open[m["fd"]][1] > bound + 1:
                failures.append("read past the bound: %s, %d bytes" % tuple(per_open[m["fd"]]))
                del per_open[m["fd"]]
        continue
    m = closed.match(call)
    if m:
        per_open.pop(m["fd"], None)
if looks == 0:
    failures.append("the window never looked at its files: the trace shows nothing to judge")
for failure in failures[:20]:
    print("FAIL:", failure)
print("%d files opened through a held handle by the window's own thread" % looks)
sys.exit(1 if failures else 0)
EOF
exit $status
