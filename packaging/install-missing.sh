# install_missing PACKAGE...: installs those of the Debian packages that are not installed
# yet, with apt-get as root and with sudo otherwise. Sourced by build.sh and by the Qt build
# for Windows; it writes to stderr only, so that a script's output stays its own.
install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq >&2
    # Another apt (an unattended upgrade, a second build) may hold the lock for a while.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
        install -y -qq --no-install-recommends "${missing[@]}" >&2
}
