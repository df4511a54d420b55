# Sourced by the tests that install from the build folder. Installing rewrites the build folder's
# list of installed files, which the README's uninstall step reads; the list of the user's own
# install comes back when the test ends, and the scratch folder goes.
# Usage: keep_install_manifest BUILD_DIR SCRATCH_DIR
keep_install_manifest() {
    kept_manifest="$1/install_manifest.txt"
    kept_scratch=$2
    if [ -f "$kept_manifest" ]; then
        cp -p "$kept_manifest" "$kept_scratch/install_manifest.saved"
    fi
    trap 'restore_install_manifest; rm -rf "$kept_scratch"' EXIT
}

restore_install_manifest() {
    if [ -f "$kept_scratch/install_manifest.saved" ]; then
        mv -f "$kept_scratch/install_manifest.saved" "$kept_manifest"
    else
        rm -f "$kept_manifest"
    fi
}
