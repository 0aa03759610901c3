# Checks the binary packages that dpkg-buildpackage built from debian/ (./build.sh deb runs
# it in the build root, where the libraries' packages are installed): their fields, where
# their files lie, what they hold together, and that each one's Depends names the package of
# every library its programs link against, as the release calls it.
#
#   sh deb.sh PACKAGE_DIR SAMPLE VERSION PROGRAM...
set -eu
. "$(dirname "$0")/common.sh"
dir=$1 sample=$2 version=$3
shift 3

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
arch=$(dpkg --print-architecture)

# The programs of each package: the desktop programs in memorka, the converter apart.
binaries_memorka=
for program in "$@"; do
    binaries_memorka="$binaries_memorka usr/libexec/memorka/$program"
done
binaries_memorka_convert=usr/bin/memorka-convert

for package in memorka memorka-convert; do
    deb="$dir/${package}_${version}_$arch.deb"
    if [ ! -f "$deb" ]; then
        fail "no package $deb: $(ls "$dir")"
        continue
    fi
    [ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "$package version: $(dpkg-deb -f "$deb" Version)"
    [ -n "$(dpkg-deb -f "$deb" Description)" ] || fail "$package has no description"

    # Every file lies under /usr, owned by root.
    dpkg-deb -c "$deb" >"$tmp/contents"
    awk '$6 !~ /^\.\/(usr\/.*)?$/ { print "outside /usr: " $6; bad = 1 }
         $2 != "root/root" { print "not owned by root: " $6; bad = 1 }
         END { exit bad }' "$tmp/contents" >&2 || fail "$package: files in wrong places or owners"
    dpkg-deb -x "$deb" "$tmp/root"
    zcat "$tmp/root/usr/share/doc/$package/changelog.Debian.gz" | head -n 1 \
        | grep -q "^memorka ($version) " || fail "$package: changelog.Debian does not begin with $version"
    check_gzip "$tmp/root/usr/share/doc/$package/changelog.gz"
    [ -f "$tmp/root/usr/share/doc/$package/copyright" ] || fail "$package has no copyright file"
done
# Both together hold the installation's layout.
check_layout "$tmp/root/usr" "$sample" "$@"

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

# needed BINARY...: the packages of the libraries that the binaries link against directly.
needed() {
    for binary in "$@"; do
        program=$(basename "$binary")
        ! readelf -S "$binary" | grep -q '\.symtab' || fail "$program is not stripped"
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
            echo "$package"
        done
    done | sort -u
}

# depends_on PACKAGE NAME...: PACKAGE's Depends names each NAME.
depends_on() {
    depends=$(dpkg-deb -f "$dir/${1}_${version}_$arch.deb" Depends)
    echo "$1: Depends: $depends"
    package=$1
    shift
    for name in "$@"; do
        echo "$depends" | tr ',' '\n' | grep -q "^ *$name\( \|$\)" || fail "$package does not depend on $name"
    done
}

# The programs need Qt's platform plugins too, which Qt loads at run time.
set --
for binary in $binaries_memorka; do set -- "$@" "$tmp/root/$binary"; done
depends_on memorka qt6-qpa-plugins $(needed "$@")
depends_on memorka-convert $(needed "$tmp/root/$binaries_memorka_convert")
# The converter runs where no graphical environment is installed.
if dpkg-deb -f "$dir/memorka-convert_${version}_$arch.deb" Depends | grep -Eq 'libqt6(gui|widgets)|libgl|libx'; then
    fail "memorka-convert depends on graphical libraries"
fi

finish
