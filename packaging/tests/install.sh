# Installs the build under a temporary prefix with cmake --install, checks the files, and
# starts the installed launchers with a temporary home: each program must make
# memorka/slovnik in the data home, copy the sample there once and never over a changed
# copy, and work in memorka/.
#
#   sh install.sh BUILD_DIR SAMPLE PROGRAM...
set -eu
. "$(dirname "$0")/common.sh"
build=$1 sample=$2
shift 2

scratch_folder

prefix="$tmp/prefix"
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || {
    cat "$tmp/install.log" >&2
    exit 1
}
check_layout "$prefix" "$sample" "$@"
check_converter "$prefix/bin/memorka-convert" "$sample"

trainer="$prefix/bin/memorka-trainer"
program="$prefix/libexec/memorka/trainer"

# First start: the data folder is made and the sample copied into it.
data="$tmp/data/memorka"
start "$trainer" "$program" "$data" XDG_DATA_HOME="$tmp/data" HOME="$tmp/home"
cmp -s "$sample" "$data/slovnik/lekce1.vcb" || fail "the sample was not copied to $data/slovnik"
[ ! -e "$tmp/home" ] || fail "with XDG_DATA_HOME set, the launcher wrote to HOME"
[ "$(ls "$data/slovnik")" = lekce1.vcb ] || fail "slovnik holds more than the sample: $(ls "$data/slovnik")"

# A changed or missing copy: changes are kept, a removed sample comes back.
printf 'Zmeneno\r\n' >"$data/slovnik/lekce1.vcb"
start "$trainer" "$program" "$data" XDG_DATA_HOME="$tmp/data" HOME="$tmp/home"
[ "$(cat "$data/slovnik/lekce1.vcb")" = "$(printf 'Zmeneno\r\n')" ] \
    || fail "a second start overwrote the user's lekce1.vcb"

# The editor shares the folder with the trainer.
for other in "$@"; do
    [ "$other" != trainer ] || continue
    start "$prefix/bin/memorka-$other" "$prefix/libexec/memorka/$other" "$data" \
        XDG_DATA_HOME="$tmp/data" HOME="$tmp/home"
    [ "$(cat "$data/slovnik/lekce1.vcb")" = "$(printf 'Zmeneno\r\n')" ] \
        || fail "memorka-$other overwrote the user's lekce1.vcb"
done

# Without XDG_DATA_HOME, or with a relative one, the folder is ~/.local/share/memorka;
# the launcher may also be started through a link.
ln -s "$trainer" "$tmp/link"
for setting in "" "XDG_DATA_HOME=relative"; do
    rm -rf "${tmp:?}/home"
    start "$tmp/link" "$program" "$tmp/home/.local/share/memorka" HOME="$tmp/home" $setting
    cmp -s "$sample" "$tmp/home/.local/share/memorka/slovnik/lekce1.vcb" \
        || fail "the sample was not copied to ~/.local/share/memorka/slovnik ($setting)"
done

# A data folder that cannot be made: a message in Czech (on the terminal, and in a box that
# waits to be closed), and the program goes no further.
: >"$tmp/not-a-folder"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$tmp/not-a-folder" \
    HOME="$tmp/home" "$trainer" >"$tmp/launcher.log" 2>&1 &
pid=$!
message="trainer: Nelze vytvořit složku se slovníky $tmp/not-a-folder/memorka/slovnik."
tries=0
until grep -qxF "$message" "$tmp/launcher.log" || [ $tries -gt 100 ]; do
    tries=$((tries + 1))
    sleep 0.1
done
grep -qxF "$message" "$tmp/launcher.log" || fail "no message about the data folder: $(cat "$tmp/launcher.log")"
[ "$(readlink "/proc/$pid/cwd")" = "$(pwd -P)" ] || fail "the program went on without its data folder"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
pid=

finish
