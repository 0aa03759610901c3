# Builds the Debian package from the build folder and checks its fields and contents.
#
#   sh deb.sh BUILD_DIR SAMPLE VERSION PROGRAM...
set -eu
. "$(dirname "$0")/common.sh"
build=$(readlink -f "$1") sample=$2 version=$3
shift 3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

(cd "$build" && cpack -G DEB -B "$tmp/out") >"$tmp/cpack.log" 2>&1 || {
    cat "$tmp/cpack.log" >&2
    exit 1
}
deb="$tmp/out/memorka_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || {
    echo "no package $deb: $(ls "$tmp/out")" >&2
    exit 1
}

[ "$(dpkg-deb -f "$deb" Package)" = memorka ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version: $(dpkg-deb -f "$deb" Version)"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no description"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins; do
    echo "$depends" | tr ',' '\n' | grep -q "^ *$package\( \|$\)" || fail "does not depend on $package"
done

# Every file lies under /usr, owned by root.
dpkg-deb -c "$deb" >"$tmp/contents"
awk '$6 !~ /^\.\/(usr\/.*)?$/ { print "outside /usr: " $6; bad = 1 }
     $2 != "root/root" { print "not owned by root: " $6; bad = 1 }
     END { exit bad }' "$tmp/contents" >&2 || fail "files in wrong places or owners"

dpkg-deb -x "$deb" "$tmp/root"
check_layout "$tmp/root/usr" "$sample" "$@"
for program in "$@"; do
    ! readelf -S "$tmp/root/usr/libexec/memorka/$program" | grep -q '\.symtab' \
        || fail "$program is not stripped"
done

finish
