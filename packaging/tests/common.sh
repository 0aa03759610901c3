# Shared by the packaging tests: failure counting and the checks of an installed tree.
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Ends the test with the verdict.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$failures check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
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
    cmp -s "$sample" "$prefix/share/memorka/slovnik/lekce1.vcb" \
        || fail "share/memorka/slovnik/lekce1.vcb is not the sample dictionary"
}
