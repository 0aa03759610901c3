# lintian on the package that deb.sh built: it must report no error and no warning. Its
# information tags are shown too, but do not fail the test.
#
#   sh lintian.sh LINTIAN PACKAGE_DIR
set -eu
lintian=$1 folder=$2
set -- "$folder"/memorka_*.deb
[ -f "$1" ] || {
    echo "no package in $folder" >&2
    exit 1
}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$lintian" --version
status=0
"$lintian" --display-info --fail-on error,warning "$@" >"$log" 2>&1 || status=$?
# Lintian complains when it runs as root, which the tests in CI do.
grep -v '^running with root privileges is not recommended!$' "$log" || true
[ "$status" -eq 0 ] || echo "lintian failed on $*" >&2
exit "$status"
