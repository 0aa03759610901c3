# Builds the Debian package from the build folder into PACKAGE_DIR (kept for the lintian
# test) and checks its fields and contents.
#
#   sh deb.sh BUILD_DIR PACKAGE_DIR SAMPLE VERSION PROGRAM...
set -eu
. "$(dirname "$0")/common.sh"
build=$(readlink -f "$1") out=$2 sample=$3 version=$4
shift 4

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out") >"$tmp/cpack.log" 2>&1 || {
    cat "$tmp/cpack.log" >&2
    exit 1
}
deb="$out/memorka_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || {
    echo "no package $deb: $(ls "$out")" >&2
    exit 1
}

[ "$(dpkg-deb -f "$deb" Package)" = memorka ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version: $(dpkg-deb -f "$deb" Version)"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"
[ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "no description"

# Every file lies under /usr, owned by root.
dpkg-deb -c "$deb" >"$tmp/contents"
awk '$6 !~ /^\.\/(usr\/.*)?$/ { print "outside /usr: " $6; bad = 1 }
     $2 != "root/root" { print "not owned by root: " $6; bad = 1 }
     END { exit bad }' "$tmp/contents" >&2 || fail "files in wrong places or owners"

dpkg-deb -x "$deb" "$tmp/root"
check_layout "$tmp/root/usr" "$sample" "$@"
# The programs and the converter.
binaries=
for program in "$@"; do
    binaries="$binaries $tmp/root/usr/libexec/memorka/$program"
done
binaries="$binaries $tmp/root/usr/bin/memorka-convert"
for binary in $binaries; do
    ! readelf -S "$binary" | grep -q '\.symtab' || fail "$(basename "$binary") is not stripped"
done
zcat "$tmp/root/usr/share/doc/memorka/changelog.gz" | head -n 1 | grep -q "^memorka ($version) " \
    || fail "the changelog does not begin with version $version"

# owner FILE: the installed package that holds FILE, as this release names it. With /lib a
# link to /usr/lib, dpkg may know the file under either name.
owner() {
    for name in "$1" "$(readlink -f "$1")"; do
        for candidate in "$name" "${name#/usr}" "/usr$name"; do
            found=$(dpkg-query -S "$candidate" 2>/dev/null | head -n 1) || continue
            echo "${found%%: *}" | sed 's/:.*//'
            return 0
        done
    done
    return 1
}

# Depends names the package of every library that the programs and the converter link
# against directly, under this release's name for it (libqt6core6 on Debian 12,
# libqt6core6t64 on Debian 13),
# and the Qt platform plugins, which Qt loads at run time.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
needed=qt6-qpa-plugins
for binary in $binaries; do
    program=$(basename "$binary")
    for library in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p'); do
        # "libQt6Core.so.6 => /usr/lib/.../libQt6Core.so.6 (...)", or for the dynamic
        # loader "/lib64/ld-linux-x86-64.so.2 (...)".
        path=$(ldd "$binary" | awk -v lib="$library" '
            $1 == lib && $2 == "=>" { print $3; exit }
            $1 ~ /^\// && substr($1, length($1) - length(lib)) == "/" lib { print $1; exit }')
        if [ -z "$path" ] || ! package=$(owner "$path"); then
            fail "$program needs $library, which no installed package holds (${path:-not found})"
            continue
        fi
        needed="$needed $package"
    done
done
for package in $(echo "$needed" | tr ' ' '\n' | sort -u); do
    echo "$depends" | tr ',' '\n' | grep -q "^ *$package\( \|$\)" || fail "does not depend on $package"
done
echo "$depends" | tr ',' '\n' | grep -q "^ *libqt6core6" || fail "does not depend on Qt at all"

finish
