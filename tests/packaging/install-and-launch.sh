#!/bin/sh
# Installs the build into a fresh prefix, checks the installed files, then runs the installed
# launcher in a fresh HOME with a fake `skillwright` on PATH that records where it was started:
# the first launch must create ~/Skillwright from the sample, later launches must leave it as the
# user left it. Usage: install-and-launch.sh SOURCE_DIR BUILD_DIR APP_ID
set -eu
source_dir=$1
build=$2
app_id=$3

scratch=$(mktemp -d)
. "$(dirname "$0")/keep-install-manifest.sh"
keep_install_manifest "$build" "$scratch"
prefix="$scratch/prefix"
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

expect_file() {
    [ -f "$prefix/$1" ] || fail "not installed: $1"
}

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" || {
    cat "$scratch/install.log"
    exit 1
}

# --- installed files -------------------------------------------------------------------------
sample=share/skillwright/sample
for f in Classi.zek SkillsName.zek enhelp.txt ithelp.txt \
    EditSkillClass1.zek EditSkillClass2.zek EditSkillClass3.zek \
    EditTrig1.zek EditTrig2.zek EditTrig3.zek \
    EditPlotItem1.zek EditPlotItem2.zek EditPlotItem3.zek; do
    expect_file "$sample/$f"
done
# every class of the list comes with both of its files
tr -d '\r' <"$prefix/$sample/Classi.zek" | while IFS= read -r class; do
    [ -f "$prefix/$sample/${class}General.zek" ] || echo "missing ${class}General.zek"
    [ -f "$prefix/$sample/${class}Skills.zek" ] || echo "missing ${class}Skills.zek"
done >"$scratch/classes.log"
[ -s "$scratch/classes.log" ] && fail "$(cat "$scratch/classes.log")"
# exactly the sample's data files and help texts, nothing of a run in the source folder
(cd "$source_dir/sample" && ls | grep -E '\.(zek|txt)$' | grep -vx roravad_tmp.txt) >"$scratch/want"
ls "$prefix/$sample" >"$scratch/got"
diff "$scratch/want" "$scratch/got" >/dev/null || fail "installed sample: $(diff "$scratch/want" "$scratch/got")"
for f in bin/skillwright-launch bin/skillwright-script \
    share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$app_id.svg \
    share/doc/skillwright/enhelp.txt share/doc/skillwright/ithelp.txt \
    share/doc/skillwright/copyright share/doc/skillwright/changelog.gz \
    share/man/man1/skillwright.1.gz share/man/man1/skillwright-script.1.gz \
    share/man/man1/skillwright-launch.1.gz; do
    expect_file "$f"
done
[ -x "$prefix/bin/skillwright-launch" ] || fail "launcher not executable"
cmp -s "$prefix/$sample/ithelp.txt" "$prefix/share/doc/skillwright/ithelp.txt" ||
    fail "the two installed copies of ithelp.txt differ"

# --- launcher ----------------------------------------------------------------------------------
fakebin="$scratch/fakebin"
mkdir "$fakebin"
cat >"$fakebin/skillwright" <<'FAKE'
#!/bin/sh
pwd >>"$SKILLWRIGHT_FAKE_LOG"
echo "args:$*" >>"$SKILLWRIGHT_FAKE_LOG"
FAKE
chmod +x "$fakebin/skillwright"

launch() { # HOME, then the program's arguments
    home_dir=$1
    shift
    HOME="$home_dir" PATH="$fakebin:/usr/bin:/bin" SKILLWRIGHT_FAKE_LOG="$scratch/fake.log" \
        "$prefix/bin/skillwright-launch" "$@"
}

home="$scratch/home"
mkdir "$home"
: >"$scratch/fake.log"
launch "$home" --first || fail "first launch failed"
workspace="$home/Skillwright"
[ -d "$workspace" ] || fail "first launch made no workspace"
diff -r "$prefix/$sample" "$workspace" >/dev/null || fail "workspace differs from the sample"
[ "$(sed -n 1p "$scratch/fake.log")" = "$(cd "$workspace" && pwd)" ] ||
    fail "program started in $(sed -n 1p "$scratch/fake.log"), not in the workspace"
[ "$(sed -n 2p "$scratch/fake.log")" = "args:--first" ] || fail "arguments not passed on"
[ -z "$(ls -d "$home"/Skillwright.new.* 2>/dev/null)" ] || fail "staging folder left behind"
[ -w "$workspace/MageGeneral.zek" ] || fail "workspace files not writable"

# The user's changes survive later launches; nothing is copied back in.
printf 'mine\r\n' >"$workspace/MageGeneral.zek"
rm "$workspace/RogueSkills.zek"
launch "$home" || fail "second launch failed"
[ "$(cat "$workspace/MageGeneral.zek")" = "$(printf 'mine\r')" ] || fail "second launch overwrote a file"
[ ! -e "$workspace/RogueSkills.zek" ] || fail "second launch restored a deleted file"
[ "$(sed -n 3p "$scratch/fake.log")" = "$(cd "$workspace" && pwd)" ] ||
    fail "second launch did not start the program in the workspace"

# A ~/Skillwright the user made before the first launch is theirs as well.
home2="$scratch/home2"
mkdir -p "$home2/Skillwright"
launch "$home2" || fail "launch with an existing empty workspace failed"
[ -z "$(ls -A "$home2/Skillwright")" ] || fail "launcher filled a folder the user made"

# A copy that fails halfway (a full disk, say) leaves nothing that a later launch would trust.
# A scripted `cp` copies, then reports failure, as a copy cut short does.
cat >"$fakebin/cp" <<'FAKE'
#!/bin/sh
/bin/cp "$@"
exit 1
FAKE
chmod +x "$fakebin/cp"
home3="$scratch/home3"
mkdir "$home3"
launch "$home3" 2>/dev/null && fail "launch after a failed copy went on"
[ -z "$(ls -A "$home3")" ] || fail "a failed copy left $(ls -A "$home3")"
rm "$fakebin/cp"
launch "$home3" || fail "launch after a failed one failed"
diff -r "$prefix/$sample" "$home3/Skillwright" >/dev/null || fail "retry made an incomplete workspace"

# --- uninstall as the README says --------------------------------------------------------------
xargs -d '\n' rm -f -- <"$build/install_manifest.txt"
rmdir "$prefix/share/skillwright/sample" "$prefix/share/skillwright" "$prefix/share/doc/skillwright" ||
    fail "uninstall left files in the program's folders"
left=$(find "$prefix" -type f -o -type l)
[ -z "$left" ] || fail "uninstall left $left"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "install and launcher checks passed"
