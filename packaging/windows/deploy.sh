#!/bin/sh
# Copies into DEST the libraries that the given Windows programs and plugins import,
# recursively, as a deploy tool does: the imports of each file (objdump -p) are looked for
# in DIRS (colon-separated: the cross Qt's bin, the GCC run-time); Windows' own libraries
# stay out. An import that is neither found nor Windows' own fails the deployment, so a
# missing library shows here and not on the user's machine. Each file copied here, and the
# given plugins, lose their debugging information and symbols (the GCC run-time ships with them).
#
#   deploy.sh OBJDUMP DEST DIRS FILE...
set -eu
objdump=$1 dest=$2 dirs=$3
shift 3
strip=${objdump%objdump}strip

# Windows' own libraries: the system's, which every Windows has, and the API sets.
system_library() {
    case $(echo "$1" | tr '[:upper:]' '[:lower:]') in
    api-ms-win-* | ext-ms-win-*) return 0 ;;
    advapi32.dll | authz.dll | bcrypt.dll | comctl32.dll | comdlg32.dll | crypt32.dll | \
    d2d1.dll | d3d11.dll | d3d12.dll | d3d9.dll | dcomp.dll | dnsapi.dll | dwmapi.dll | \
    dwrite.dll | dxgi.dll | dxva2.dll | gdi32.dll | gdiplus.dll | imm32.dll | iphlpapi.dll | \
    kernel32.dll | mpr.dll | msimg32.dll | msvcrt.dll | netapi32.dll | ntdll.dll | ole32.dll | \
    oleacc.dll | oleaut32.dll | opengl32.dll | powrprof.dll | rpcrt4.dll | secur32.dll | \
    setupapi.dll | shcore.dll | shell32.dll | shlwapi.dll | user32.dll | userenv.dll | \
    usp10.dll | uxtheme.dll | version.dll | winmm.dll | winspool.drv | wtsapi32.dll | \
    ws2_32.dll | wininet.dll | winhttp.dll | ucrtbase.dll | mswsock.dll | normaliz.dll | \
    dbghelp.dll | psapi.dll | wldap32.dll | cfgmgr32.dll | propsys.dll)
        return 0 ;;
    esac
    return 1
}

imports() {
    "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r'
}

find_library() {
    IFS=:
    for dir in $dirs; do
        # Names in the imports and on disk may differ in case.
        found=$(find "$dir" -maxdepth 1 -iname "$1" -print 2>/dev/null | head -n 1)
        if [ -n "$found" ]; then
            unset IFS
            echo "$found"
            return 0
        fi
    done
    unset IFS
    return 1
}

queue=$(mktemp)
done_list=$(mktemp)
trap 'rm -f "$queue" "$done_list"' EXIT
for file in "$@"; do
    [ -f "$file" ] || { echo "deploy: no $file" >&2; exit 1; }
    echo "$file" >> "$queue"
    case $file in
    *.dll) "$strip" --strip-unneeded "$file" ;;
    esac
done
failed=0
while [ -s "$queue" ]; do
    file=$(head -n 1 "$queue")
    sed -i 1d "$queue"
    for library in $(imports "$file"); do
        lower=$(echo "$library" | tr '[:upper:]' '[:lower:]')
        grep -qxF "$lower" "$done_list" && continue
        echo "$lower" >> "$done_list"
        system_library "$library" && continue
        if source=$(find_library "$library"); then
            cp "$source" "$dest/$(basename "$source")"
            "$strip" --strip-unneeded "$dest/$(basename "$source")"
            echo "deploy: $(basename "$source") (from $(dirname "$source"))"
            echo "$dest/$(basename "$source")" >> "$queue"
        else
            echo "deploy: $library, imported by $(basename "$file"), not found" >&2
            failed=1
        fi
    done
done
exit $failed
