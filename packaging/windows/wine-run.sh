#!/bin/sh
# Runs a Windows program under Wine as the tests need it: CTest's emulator for the
# Windows build (CMAKE_CROSSCOMPILING_EMULATOR), usable by hand too.
#
#   wine-run.sh [--path DIRS] [--fonts DIR] [--windows-fonts DIR] PROGRAM [ARGUMENT...]
#
# DIRS (colon-separated) are where the program's libraries are (the cross Qt's bin, the
# GCC run-time); --fonts DIR is the font folder of Qt's offscreen platform. The Wine prefix
# is $WINEPREFIX, made on first use (one maker at a time); --windows-fonts DIR puts the
# fonts of DIR into its C:\windows\Fonts as it is made, as Windows has its own there (Wine's
# fonts, /usr/share/wine/fonts, which Debian's Wine does not load by itself).
#
# A Windows program sees none of the QT_* variables, but Wine hands WINEQT_X to it as
# QT_X: each QT_X set here goes through that way. QtTest prints only with
# QT_FORCE_STDERR_LOGGING=1, which is set.
set -eu
path="" fonts="" windows_fonts=""
while [ $# -gt 0 ]; do
    case $1 in
    --path) path=$2; shift 2 ;;
    --fonts) fonts=$2; shift 2 ;;
    --windows-fonts) windows_fonts=$2; shift 2 ;;
    *) break ;;
    esac
done
[ $# -gt 0 ] || {
    echo "usage: $0 [--path DIRS] [--fonts DIR] [--windows-fonts DIR] PROGRAM [ARGUMENT...]" >&2
    exit 2
}

wine=""
for candidate in wine64 /usr/lib/wine/wine64 wine; do
    if command -v "$candidate" >/dev/null 2>&1; then
        wine=$(command -v "$candidate")
        break
    fi
done
[ -n "$wine" ] || { echo "$0: no Wine (Debian's wine64 package)" >&2; exit 1; }

# Z: is the root of the build machine in every Wine prefix.
windows_path() {
    printf 'Z:%s' "$1" | tr '/' '\\'
}

export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-memorka}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko to be offered, and no menu entries of the build machine's desktop.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$(dirname "$WINEPREFIX")"
    (
        flock 9
        if [ ! -f "$WINEPREFIX/system.reg" ]; then
            "$wine" wineboot --init >/dev/null 2>&1 || true
            wineserver_of=$(dirname "$wine")/wineserver
            if [ -x "$wineserver_of" ]; then "$wineserver_of" -w; fi
            if [ -n "$windows_fonts" ]; then
                cp "$windows_fonts"/* "$WINEPREFIX/drive_c/windows/Fonts/"
            fi
        fi
    ) 9>"$WINEPREFIX.lock"
fi

if [ -n "$path" ]; then
    winepath=""
    old_ifs=$IFS
    IFS=:
    for dir in $path; do
        winepath="$winepath${winepath:+;}$(windows_path "$dir")"
    done
    IFS=$old_ifs
    export WINEPATH="$winepath${WINEPATH:+;$WINEPATH}"
fi
[ -z "$fonts" ] || export QT_QPA_FONTDIR="$(windows_path "$fonts")"
export QT_FORCE_STDERR_LOGGING=1
for variable in $(env | sed -n 's/^\(QT_[A-Za-z0-9_]*\)=.*/\1/p'); do
    eval "export WINE$variable=\"\$$variable\""
done
exec "$wine" "$@"
