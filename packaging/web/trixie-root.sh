#!/usr/bin/env bash
# Builds the web edition in a Debian 13 (trixie) root, on a machine of another release: the
# web edition is made with Debian 13's Qt 6.8 and emscripten (docs/web.md says why).
#
#   packaging/web/trixie-root.sh COMMAND PACKAGE...
#
# runs MEMORKA_WEB_BUILD_ONLY=1 ./build.sh COMMAND (web, web-test, ...: the build alone) in
# the root, which has PACKAGE... and what the Qt build needs (webqt.sh --packages). This
# checkout, the Qt cache (MEMORKA_CROSS_QT_CACHE, default /var/cache/memorka) and a
# BUILD_DIR outside the checkout are mounted at their own places, so the build folder is the
# checkout's own and its paths are the same inside and out; serving it and the browser
# suite then run on this machine.
#
# The root is kept for the next run: MEMORKA_WEB_ROOT, by default
# /var/tmp/memorka-web-trixie-HASH, HASH naming the packages, so that another list of
# packages makes a new root. It is made once, under a lock, and several builds may use it at
# once. Needs root (sudo otherwise); what the build writes then belongs to the caller.
set -euo pipefail
cd "$(dirname "$0")/../.."
command=$1
shift
if [ "$(id -u)" -ne 0 ]; then
    exec sudo --preserve-env "$0" "$command" "$@"
fi
. packaging/debian-root.sh

packages=$(printf '%s\n' trixie "$@" $(packaging/web/webqt.sh --packages) | sort -u)
root=${MEMORKA_WEB_ROOT:-/var/tmp/memorka-web-trixie-$(echo "$packages" | sha256sum | cut -c1-12)}
cache=${MEMORKA_CROSS_QT_CACHE:-/var/cache/memorka}
build_dir=${BUILD_DIR:-build-web}
mkdir -p "$cache" "$build_dir"
build_dir=$(cd "$build_dir" && pwd)

# The lock: exclusive while the root is made, shared while builds use it.
exec 8>"$root.lock"
flock 8
if [ ! -f "$root/.memorka-root-made" ]; then
    rm -rf --one-file-system "$root"
    mkdir -p "$root"
    debian_root_make "$root" trixie $(echo "$packages" | grep -vx trixie)
    touch "$root/.memorka-root-made"
fi
flock -s 8

binds=("$PWD" "$cache")
case "$build_dir/" in
"$PWD"/*) ;;
*) binds+=("$build_dir") ;;
esac
echo "Building in the Debian 13 root $root" >&2
status=0
debian_root_enter "$root" "$PWD" "MEMORKA_WEB_BUILD_ONLY=1 ./build.sh $command" "${binds[@]}" \
    || status=$?
[ -z "${SUDO_UID:-}" ] || chown -R "$SUDO_UID:${SUDO_GID:-$SUDO_UID}" "$build_dir"
exit $status
