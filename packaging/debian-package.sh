#!/usr/bin/env bash
# Makes the Debian source package from the tree's last commit and builds its binary packages
# in a fresh build root of this machine's release, then checks them (./build.sh deb):
#
#   packaging/debian-package.sh OUT_DIR [reproducible]
#
#   1. the release tarball: `git archive` of HEAD without debian/, compressed with gzip -n, as
#      OUT_DIR/memorka_VERSION.orig.tar.gz (the same commit always gives the same bytes);
#   2. a build root made with mmdebstrap --variant=buildd from the release's archive, the
#      build dependencies installed there by `apt-get build-dep` from debian/control;
#   3. dpkg-buildpackage there, as an unprivileged user: the source package and the binary
#      packages (the test suite runs in it), copied to OUT_DIR;
#   4. the packages' contents and dependencies (packaging/tests/deb.sh, in the build root);
#   5. lintian on the source and the binaries, --pedantic: any tag that is not overridden
#      fails (the overrides are in debian/, each with its reason);
#   6. the autopkgtests (debian/tests) by autopkgtest's own runner, in a second fresh root
#      (variant minbase) into which autopkgtest installs the packages and the tests' needs;
#   7. with "reproducible", a second build of the same source in the same build root: in
#      another folder, later, with another umask, locale, time zone and user, and without the
#      test suite (nocheck must not change the packages either). Every .deb must have the
#      same bytes; where one differs, diffoscope shows how, and the command fails.
#
# Each step says how long it took ("deb: STEP took N s"). JOBS (default: the number of
# cores) limits the builds and the test suite. The roots live in /var/tmp for the run and
# are removed again whatever happens. Uncommitted changes are not built: commit first.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:?usage: debian-package.sh OUT_DIR [reproducible]}
reproducible=false
[ "${2:-}" != reproducible ] || reproducible=true
jobs=${JOBS:-$(nproc)}
[ "$(id -u)" -eq 0 ] || { echo "deb: it makes Debian roots (mmdebstrap, chroot): run it as root" >&2; exit 2; }

. packaging/install-missing.sh
. packaging/debian-root.sh
install_missing git mmdebstrap dpkg-dev lintian autopkgtest
git diff --quiet HEAD -- || echo "deb: uncommitted changes are not in the package (HEAD is built)" >&2

step=$SECONDS
took() {
    echo "deb: $1 took $((SECONDS - step)) s"
    step=$SECONDS
}

suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
mirror=$(debian_mirror)
[ -n "$suite" ] || { echo "no VERSION_CODENAME in /etc/os-release" >&2; exit 1; }
version=$(git show HEAD:debian/changelog | dpkg-parsechangelog -l - -S Version)
upstream=${version%-*}
arch=$(dpkg --print-architecture)

# 1. The release tarball and the packaging.
rm -rf "$out"
mkdir -p "$out"
out=$(readlink -f "$out")
orig=memorka_$upstream.orig.tar.gz
git archive --format=tar --prefix="memorka-$upstream/" HEAD -- . ':(exclude)debian' \
    | gzip -9n >"$out/$orig"
git archive --format=tar HEAD debian >"$out/debian.tar"
took "the release tarball ($orig)"

work=$(mktemp -d /var/tmp/memorka-deb.XXXXXX)
root=$work/build-root
testbed=$work/testbed
cleanup() {
    local status=$? dir pid mounted
    set +e
    for dir in "$root" "$testbed"; do
        [ -d "$dir" ] || continue
        # A process that a test left running in a root would hold its mounts.
        for pid in $(ls /proc | grep -E '^[0-9]+$'); do
            [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$dir" ] && kill -9 "$pid" 2>/dev/null
        done
        for mounted in $(findmnt -rn -o TARGET | grep "^$dir/" | sort -r); do
            umount "$mounted" 2>/dev/null || umount -l "$mounted"
        done
    done
    if findmnt -rn -o TARGET | grep -q "^$work/"; then
        echo "still mounted in $work: left in place" >&2
    else
        rm -rf --one-file-system "$work"
    fi
    rm -f "$out/debian.tar"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# mount_system ROOT: /proc and /dev in ROOT, as the builds and the programs need them.
mount_system() {
    cp /etc/resolv.conf "$1/etc/resolv.conf" 2>/dev/null || true
    mount -t proc proc "$1/proc"
    mount --rbind /dev "$1/dev"
    mount --make-rslave "$1/dev"
}

# build USER FOLDER UMASK [VAR=VALUE...] [-- DPKG-BUILDPACKAGE OPTIONS]: builds the source
# unpacked in /build/FOLDER/memorka-VERSION as USER, with that umask and environment only.
build() {
    local user=$1 folder=$2 mask=$3 environment=() options=()
    shift 3
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        environment+=("$1")
        shift
    done
    [ $# -eq 0 ] || { shift; options=("$@"); }
    chroot "$root" /usr/sbin/runuser -u "$user" -- /usr/bin/env -i PATH=/usr/bin:/bin \
        HOME="/home/$user" "${environment[@]}" /bin/sh -c \
        'umask "$1" && cd "$2" && shift 2 && exec dpkg-buildpackage -us -uc "$@" >../build.log 2>&1' \
        build "$mask" "/build/$folder/memorka-$upstream" "${options[@]}" || {
        tail -n 80 "$root/build/$folder/build.log"
        echo "deb: dpkg-buildpackage failed (the last 80 lines of its log above)" >&2
        return 1
    }
}

# unpack FOLDER: the release tarball, and the packaging in it, in the root's /build/FOLDER.
unpack() {
    mkdir -p "$root/build/$1"
    cp "$out/$orig" "$root/build/$1/"
    tar -xzf "$out/$orig" -C "$root/build/$1"
    tar -xf "$out/debian.tar" -C "$root/build/$1/memorka-$upstream"
}

# 2. The build root, with the build dependencies.
echo "deb: a Debian $suite build root in $root from $mirror"
mmdebstrap --mode=root --variant=buildd --quiet "$suite" "$root" "$mirror"
mount_system "$root"
took "the build root"
inside() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        /bin/sh -c "$1"
}
unpack first
# mmdebstrap leaves apt's lists out.
inside "{ apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq \
    /build/first/memorka-$upstream; } >/build/build-dep.log 2>&1 || { cat /build/build-dep.log; exit 1; }"
inside 'useradd --create-home builder && useradd --create-home other-builder'
took "the build dependencies"

# 3. The first build: the source package and the binaries, with the test suite.
inside "chown -R builder: /build/first"
build builder first 022 DEB_BUILD_OPTIONS=parallel="$jobs" LC_ALL=C TZ=UTC
cp "$root"/build/first/*.dsc "$root"/build/first/*.debian.tar.* "$root"/build/first/*.deb \
    "$root"/build/first/*.buildinfo "$root"/build/first/*.changes "$root"/build/first/build.log "$out/"
took "the source package and the binary packages (dpkg-buildpackage, with the test suite)"
ls -l "$out"

# 4. What the packages hold and depend on, where the libraries' packages are installed.
mkdir -p "$root/build/check"
git archive --format=tar HEAD packaging/tests packaging/steps.sh sample | tar -xf - -C "$root/build/check"
inside "cd /build/check && sh packaging/tests/deb.sh /build/first sample/slovnik/lekce1.vcb \
    $version trainer editor"
took "the packages' contents"

# 5. lintian, of this release: first what it says with the overrides shown (O:, each with
# its reason, N:), then the verdict, in which an overridden tag does not count.
changes=$out/memorka_${version}_$arch.changes
lintian_options=(--pedantic --display-info --display-experimental)
# lintian complains when it runs as root, which CI does.
lintian "${lintian_options[@]}" --show-overrides --fail-on none "$changes" 2>&1 \
    | grep -v '^running with root privileges is not recommended!$' || true
lintian_status=0
lintian "${lintian_options[@]}" --fail-on error,warning,info,pedantic "$changes" \
    >"$work/lintian.log" 2>&1 || lintian_status=$?
took "lintian $(lintian --print-version)"
[ "$lintian_status" -eq 0 ] || { cat "$work/lintian.log"; echo "deb: lintian found tags" >&2; exit 1; }
echo "deb: lintian --pedantic: no tag but the overridden ones"

# 6. The autopkgtests, in a fresh root of their own: only the packages and what the tests
# depend on are installed there.
echo "deb: a Debian $suite test bed in $testbed"
mmdebstrap --mode=root --variant=minbase --quiet "$suite" "$testbed" "$mirror"
mount_system "$testbed"
# mmdebstrap leaves apt's lists out; autopkgtest installs what the tests need from them.
chroot "$testbed" apt-get update -qq
took "the test bed"
debs=()
for package in memorka memorka-convert; do
    debs+=("$out/${package}_${version}_$arch.deb")
done
autopkgtest_status=0
autopkgtest --output-dir="$work/autopkgtest" --summary="$work/summary" \
    "${debs[@]}" "$out/memorka_$version.dsc" -- chroot "$testbed" \
    >"$out/autopkgtest.log" 2>&1 || autopkgtest_status=$?
# What the tests printed on standard output, then the verdicts.
grep -h '^ok: \|^FAIL' "$work"/autopkgtest/*-stdout 2>/dev/null || true
cat "$work/summary"
took "the autopkgtests"
if [ "$autopkgtest_status" -ne 0 ]; then
    tail -n 80 "$out/autopkgtest.log"
    echo "deb: autopkgtest failed ($autopkgtest_status; the last 80 lines of its log above)" >&2
    exit 1
fi

# 7. The second build, and the comparison.
if $reproducible; then
    second=second/a-longer-folder
    unpack "$second"
    inside "chown -R other-builder: /build/second"
    build other-builder "$second" 002 DEB_BUILD_OPTIONS="parallel=$jobs nocheck" \
        LC_ALL=C.UTF-8 LANG=C.UTF-8 TZ=XYZ-14 -- -b
    took "the second build (another folder and user, umask 002, C.UTF-8, UTC+14, nocheck)"
    differ=()
    for deb in "$root"/build/first/*.deb; do
        name=$(basename "$deb")
        if cmp -s "$deb" "$root/build/$second/$name"; then
            echo "deb: reproducible: $name ($(sha256sum <"$deb" | cut -c1-16))"
        else
            differ+=("$name")
        fi
    done
    if [ ${#differ[@]} -ne 0 ]; then
        install_missing diffoscope-minimal
        for name in "${differ[@]}"; do
            echo "deb: NOT reproducible: $name"
            diffoscope --text - --max-report-size 400000 "$root/build/first/$name" \
                "$root/build/$second/$name" || true
        done
        exit 1
    fi
    took "the comparison"
fi
