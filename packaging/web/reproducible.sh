#!/usr/bin/env bash
# Checks that the web edition's tar.gz is reproducible (./build.sh web-reproducible):
#
#   packaging/web/reproducible.sh FIRST_BUILD_DIR
#
# builds the web edition a second time, from a copy of the tree in another folder under
# /var/tmp (in a git checkout: a `git archive` of the last commit; elsewhere, as in CI's
# Debian 13 root, which has the tree without .git: the folder without its build folders),
# later, with another umask, locale and time zone, and compares its tar.gz with the one in
# FIRST_BUILD_DIR byte for byte. Where they differ, diffoscope shows how, and the check
# fails. FIRST_BUILD_DIR must hold a build of the same tree (in CI, the one ./build.sh
# web-test made); the Qt for WebAssembly is the cached one of both builds.
set -euo pipefail
cd "$(dirname "$0")/../.."
first=$(ls "$1"/memorka-*-web.tar.gz)
name=$(basename "$first")
checkout=false
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    checkout=true
    git diff --quiet HEAD -- || echo "web: uncommitted changes are in the first build only" >&2
fi

start=$SECONDS
work=$(mktemp -d /var/tmp/memorka-web-again.XXXXXX)
trap 'rm -rf "$work"' EXIT
source=$work/another/source-folder
mkdir -p "$source"
if $checkout; then
    git archive --format=tar HEAD | tar -xf - -C "$source"
else
    tar --exclude=./build --exclude='./build-*' --exclude=./tests/web/node_modules -cf - . \
        | tar -xf - -C "$source"
fi
(
    umask 002
    cd "$source"
    LC_ALL=C.UTF-8 TZ=XYZ-14 BUILD_DIR="$work/another-build" ./build.sh web >"$work/build.log" 2>&1
) || {
    tail -n 80 "$work/build.log"
    echo "web: the second build failed (the last 80 lines of its log above)" >&2
    exit 1
}
second=$work/another-build/$name
echo "web: the second build took $((SECONDS - start)) s"
if cmp -s "$first" "$second"; then
    echo "web: reproducible: $name ($(sha256sum <"$first" | cut -c1-16))"
    exit 0
fi
echo "web: NOT reproducible: $name"
. packaging/install-missing.sh
install_missing diffoscope-minimal
diffoscope --text - --max-report-size 400000 "$first" "$second" || true
exit 1
