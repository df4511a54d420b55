#!/bin/sh
# Builds the Debian package from the build folder into a scratch folder and checks it as a Debian
# packager would: `lintian --pedantic` may find no error and no warning, and the faults once found
# (no hardening, compiler notes left in the programs, guides taken for stray documentation) stay
# away. Usage: lintian-package.sh BUILD_DIR HARDENED VERSION
set -eu
build=$1
hardened=$2
version=$3

if ! command -v lintian >/dev/null 2>&1; then
    echo "SKIP: lintian is not installed (apt-get install lintian; scripts/packages/test.txt lists it)"
    exit 77
fi
if [ "$hardened" != ON ]; then
    echo "SKIP: this build has no Debian hardening flags (a sanitizer, fuzzing, unoptimised or"
    echo "SKILLWRIGHT_HARDEN=OFF build); the package is checked in the plain build"
    exit 77
fi

scratch=$(mktemp -d)
. "$(dirname "$0")/keep-install-manifest.sh"
keep_install_manifest "$build" "$scratch"

if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
    cat "$scratch/cpack.log"
    exit 1
fi
deb="$scratch/skillwright_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
    echo "FAIL: cpack made no $deb"
    ls "$scratch"
    exit 1
fi

lintian --pedantic --display-info --display-experimental --tag-display-limit 0 "$deb" \
    >"$scratch/lintian.log" 2>&1 || true
cat "$scratch/lintian.log"
errors=$(grep -c '^E: ' "$scratch/lintian.log" || true)
# Debian 13's lintian passes on AppStream's one finding, that the project names no homepage: it
# has no web page to name. packaging_metadata fails on any other finding of the validator.
warnings=$(grep '^W: ' "$scratch/lintian.log" |
    grep -cv '^W: skillwright: appstream-metadata-validation-failed ' || true)
echo "lintian --pedantic: $errors error(s), $warnings warning(s) besides the homepage"
failed=0
if [ "$errors" -ne 0 ] || [ "$warnings" -ne 0 ]; then
    failed=1
fi
for tag in hardening-no-fortify-functions hardening-no-bindnow hardening-no-relro \
    binary-has-unneeded-section package-contains-documentation-outside-usr-share-doc \
    no-manual-page; do
    if grep -q " $tag" "$scratch/lintian.log"; then
        echo "FAIL: $tag is back"
        failed=1
    fi
done
# The face the windows are laid out for, and the library that draws the buttons' glyphs.
depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-liberation2 libqt6svg6; do
    case ", $depends," in
    *", $package"[,\ ]*) ;;
    *) echo "FAIL: the package does not depend on $package ($depends)"; failed=1 ;;
    esac
done
exit "$failed"
