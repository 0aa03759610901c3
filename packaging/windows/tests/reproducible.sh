#!/usr/bin/env bash
# Builds the Windows zip and installer twice from the committed tree and checks that both
# builds give the same bytes:
#
#   packaging/windows/tests/reproducible.sh [--with-qt] [COMMIT]
#
# COMMIT (default HEAD) is taken out of git twice (git archive), into two folders of other
# names and depths, and built in each (./build.sh windows's steps, no tests) one after the
# other, so at other times, with another umask, locale and time zone, the second with its
# build folder outside the source. Both use the Qt for Windows of the cache
# (packaging/windows/crossqt.sh); --with-qt builds the second against a Qt built anew in a
# scratch cache (about 1,300 CPU seconds more), so that Qt's libraries are compared too.
# Where the packages differ, diffoscope (Debian's package, when installed) shows how.
#
# Prints the packages' SHA-256 sums; exits 0 when they match, 1 otherwise. JOBS limits the
# builds. The scratch folder (under TMPDIR, /var/tmp) goes at the end unless the packages
# differ or a build fails, or MEMORKA_REPRODUCIBLE_KEEP=1 keeps it.
set -euo pipefail
cd "$(dirname "$0")/../../.."
with_qt=0
if [ "${1:-}" = --with-qt ]; then
    with_qt=1
    shift
fi
commit=$(git rev-parse --verify "${1:-HEAD}^{commit}")
jobs=${JOBS:-$(nproc)}

say() { echo "reproducible: $*" >&2; }

work=$(mktemp -d "${TMPDIR:-/var/tmp}/memorka-reproducible.XXXXXX")
keep=${MEMORKA_REPRODUCIBLE_KEEP:-0}
cleanup() { [ "$keep" = 1 ] || rm -rf "$work"; }
trap cleanup EXIT
qt=$(packaging/windows/crossqt.sh)

# build NAME SOURCE BUILD QT UMASK LOCALE TZ: one build of the commit in SOURCE, its build
# folder BUILD; the packages are copied to $work/NAME.
build() {
    local name=$1 source=$2 build=$3 prefix=$4 start=$SECONDS
    mkdir -p "$source" "$work/$name"
    git archive --format=tar "$commit" | tar -x -C "$source"
    (
        umask "$5"
        [ "$6" = C.UTF-8 ] || export LOCPATH=$work/locale
        export LC_ALL=$6 TZ=$7
        unset SOURCE_DATE_EPOCH
        cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DCMAKE_TOOLCHAIN_FILE="$source/packaging/windows/mingw-w64-x86_64.cmake" \
            -DMEMORKA_CROSS_QT="$prefix" -DMEMORKA_BUILD_BENCHMARKS=OFF -DBUILD_TESTING=OFF \
            >"$work/$name/configure.log"
        cmake --build "$build" --parallel "$jobs" >"$work/$name/build.log"
        cmake --build "$build" --target windows_packages >"$work/$name/packages.log"
    ) || { say "build $name failed, see $work/$name"; keep=1; exit 1; }
    cp "$build"/memorka-*-windows-x64.zip "$build"/memorka-*-setup-x64.exe "$work/$name/"
    say "build $name (umask $5, $6, TZ=$7) took $((SECONDS - start)) s"
}

# The second build runs in a Czech locale, made into the scratch folder (LOCPATH) as the
# tests make theirs, where localedef can.
other_locale=C.UTF-8
mkdir -p "$work/locale"
if command -v localedef >/dev/null &&
    localedef -i cs_CZ -f UTF-8 "$work/locale/cs_CZ.UTF-8" >/dev/null 2>&1; then
    other_locale=cs_CZ.UTF-8
fi

second_qt=$qt
if [ "$with_qt" = 1 ]; then
    start=$SECONDS
    second_qt=$(umask 002 && MEMORKA_CROSS_QT_CACHE="$work/qt" TZ=Pacific/Chatham \
        packaging/windows/crossqt.sh)
    say "the second Qt took $((SECONDS - start)) s"
fi
build first "$work/first/memorka" "$work/first/memorka/build-windows" "$qt" 022 C.UTF-8 UTC
build second "$work/second/other/src" "$work/second/out" "$second_qt" 002 "$other_locale" \
    Pacific/Chatham

status=0
for package in "$work"/first/memorka-*.zip "$work"/first/memorka-*.exe; do
    file=$(basename "$package")
    other=$work/second/$file
    if cmp -s "$package" "$other"; then
        say "$file is the same: $(sha256sum < "$package" | cut -d' ' -f1)"
    else
        status=1
        keep=1
        say "$file differs: $(sha256sum < "$package" | cut -d' ' -f1) and $(sha256sum < "$other" | cut -d' ' -f1)"
        if command -v diffoscope >/dev/null; then
            diffoscope --no-progress --max-report-size 200000 "$package" "$other" >&2 || true
        fi
    fi
done
exit $status
