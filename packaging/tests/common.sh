# Shared by the packaging tests: failure counting (packaging/steps.sh: fail, finish) and the
# checks of an installed tree.
. "$(dirname "$0")/../steps.sh"

# scratch_folder: a temporary folder in $tmp, removed with any program that start() left
# running ($pid) when the test ends.
scratch_folder() {
    tmp=$(readlink -f "$(mktemp -d)")
    pid=
    trap 'status=$?; [ -z "$pid" ] || kill "$pid" 2>/dev/null || true; rm -rf "$tmp"; exit $status' EXIT
}

desktop_id() {
    case $1 in
    trainer) echo cz.memorka.Trainer ;;
    editor) echo cz.memorka.Editor ;;
    *) echo "unknown program $1" >&2 && exit 2 ;;
    esac
}

# check_layout PREFIX SAMPLE PROGRAM...: the files that an installation under PREFIX holds.
check_layout() {
    prefix=$1 sample=$2
    shift 2
    for program in "$@"; do
        id=$(desktop_id "$program")
        for file in "bin/memorka-$program" "libexec/memorka/$program"; do
            { [ -f "$prefix/$file" ] && [ -x "$prefix/$file" ]; } || fail "$file is not an executable file"
        done
        for file in "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" \
            "share/icons/hicolor/scalable/apps/$id.svg"; do
            [ -f "$prefix/$file" ] || fail "$file is missing"
        done
        desktop="$prefix/share/applications/$id.desktop"
        grep -qx "Exec=memorka-$program" "$desktop" || fail "$id.desktop does not start memorka-$program"
        grep -qx "Icon=$id" "$desktop" || fail "$id.desktop does not show icon $id"
        grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
            "$prefix/share/metainfo/$id.metainfo.xml" || fail "$id.metainfo.xml does not launch $id.desktop"
    done
    # The converter is a command of its own, beside the launchers.
    { [ -f "$prefix/bin/memorka-convert" ] && [ -x "$prefix/bin/memorka-convert" ]; } \
        || fail "bin/memorka-convert is not an executable file"
    for program in "$@" convert; do
        check_gzip "$prefix/share/man/man1/memorka-$program.1.gz"
        zcat "$prefix/share/man/man1/memorka-$program.1.gz" 2>/dev/null | grep -q '^\.TH MEMORKA\\-' \
            || fail "share/man/man1/memorka-$program.1.gz is not a manual page"
    done
    cmp -s "$sample" "$prefix/share/memorka/slovnik/lekce1.vcb" \
        || fail "share/memorka/slovnik/lekce1.vcb is not the sample dictionary"
    copyright="$prefix/share/doc/memorka/copyright"
    head -n 1 "$copyright" 2>/dev/null \
        | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        || fail "share/doc/memorka/copyright is not in the machine-readable format"
    grep -qx 'License: GPL-3+' "$copyright" 2>/dev/null || fail "the copyright file names no GPL-3+"
    check_gzip "$prefix/share/doc/memorka/changelog.gz"
}

# check_converter CONVERTER SAMPLE: the installed converter writes the sample out as CSV and
# KVTML and reads both back into the same bytes. Needs $tmp.
check_converter() {
    for format in csv kvtml; do
        rm -f "$tmp/sample.$format" "$tmp/back.vcb"
        header=
        [ "$format" != csv ] || header=--header
        if ! "$1" "$2" "$tmp/sample.$format" >"$tmp/convert.log" 2>&1 \
            || ! "$1" $header "$tmp/sample.$format" "$tmp/back.vcb" >>"$tmp/convert.log" 2>&1; then
            fail "memorka-convert failed through $format: $(cat "$tmp/convert.log")"
        elif ! cmp -s "$2" "$tmp/back.vcb"; then
            fail "the sample through $format and back is not the same"
        fi
    done
}

# check_gzip FILE: FILE is compressed as Debian policy asks: gzip -9, without a time stamp.
check_gzip() {
    if [ ! -f "$1" ]; then
        fail "${1#"$prefix"/} is missing"
        return
    fi
    # gzip header: magic 1f 8b, method 8, no flags (so no name), time stamp 0, 2 for -9.
    header=$(od -An -tx1 -N9 "$1" | tr -d ' \n')
    [ "$header" = 1f8b08000000000002 ] || fail "${1#"$prefix"/} is not compressed with gzip -9n (header $header)"
}

# start LAUNCHER PROGRAM FOLDER [VAR=VALUE...]: runs LAUNCHER headless with the given
# environment and checks that it has become PROGRAM, working in FOLDER, and keeps running.
# Needs $tmp for its log and leaves no process behind: $pid is set while one runs, for the
# caller's clean-up. (Its variables are global, as in any sh function: hence the prefix.)
start() {
    started_launcher=$1 started_program=$(readlink -f "$2") started_folder=$3
    shift 3
    env -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$@" \
        "$started_launcher" >"$tmp/launcher.log" 2>&1 &
    pid=$!
    tries=0
    while [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" != "$started_program" ]; do
        tries=$((tries + 1))
        if ! kill -0 "$pid" 2>/dev/null || [ $tries -gt 100 ]; then
            fail "$started_launcher did not start $started_program"
            cat "$tmp/launcher.log" >&2
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
            pid=
            return
        fi
        sleep 0.1
    done
    # The program enters its folder as it starts.
    tries=0
    while [ "$(readlink "/proc/$pid/cwd")" != "$started_folder" ] && [ $tries -lt 100 ]; do
        tries=$((tries + 1))
        sleep 0.1
    done
    [ "$(readlink "/proc/$pid/cwd")" = "$started_folder" ] \
        || fail "$started_program works in $(readlink "/proc/$pid/cwd"), not in $started_folder"
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || fail "$started_program ended right after starting"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
}
