# Shared by the scripts: installs the Debian packages that are missing (as root), running
# apt-get update only when something must be installed. Package lists live in
# scripts/packages/<purpose>.txt, one package per line.
skillwright_packages() {
    local list
    for list in "$@"; do
        grep -v '^#' "scripts/packages/$list.txt" | awk 'NF'
    done
}

skillwright_install_missing() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
