#!/usr/bin/env bash
# Tries the Windows packages of a build folder under Wine, each in a fresh Wine prefix, on a
# virtual X server with Qt's native Windows platform, as a user would meet them:
#
#   packaging/windows/tests/check.sh BUILD_DIR
#
#   files      each program carries its manifest (Windows 10 and 11, per-monitor DPI
#              awareness, long paths) and an icon whose 16-pixel image reads; the licences
#              are Windows text, CR LF.
#   portable   the zip unpacked into a folder with Czech letters in its name; trainer.exe
#              started in its folder as Explorer starts it: its window appears, and loading
#              the default dictionary (lekce1) and starting the drill (Space on one button,
#              Enter on the other) opens the drill window, which the trainer allows only
#              after a successful load. The same keys in a copy without "slovnik" must not
#              get there (the check can fail). editor.exe starts; memorka-convert.exe takes
#              the sample to CSV and back, byte for byte, and its Czech messages read right
#              in a console.
#   installer  setup.exe /S: the programs under Program Files, the Start-menu entries with
#              their names and the option for the user's data folder, the uninstall entry;
#              the trainer started through its Start-menu entry shows its window and makes
#              %APPDATA%\Memorka\slovnik with the sample; a changed dictionary there survives
#              the next start and the uninstaller (/S), which removes the rest. While the
#              trainer runs, neither the installer nor the uninstaller goes on (exit code 2,
#              nothing touched). Installed into a folder of its own, the uninstaller removes
#              that folder too once it is empty.
#   pages      the installer as a user clicks through it, Enter on each page: the licence,
#              the folder, the files, and the finish page, which starts the trainer.
# Each part says how long it took.
set -euo pipefail
build=$(cd "${1:?usage: $0 BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
run="$here/../wine-run.sh"
zip=$(ls "$build"/memorka-*-windows-x64.zip)
setup=$(ls "$build"/memorka-*-setup-x64.exe)
sample="$here/../../../sample/slovnik/lekce1.vcb"

wineserver=""
for candidate in wineserver /usr/lib/wine/wineserver /usr/lib/wine/wineserver64; do
    if command -v "$candidate" >/dev/null 2>&1; then
        wineserver=$(command -v "$candidate")
        break
    fi
done
[ -n "$wineserver" ] || { echo "no wineserver" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/var/tmp}/memorka-windows-check.XXXXXX")
xvfb_pid=""
cleanup() {
    local status=$?
    for prefix in "$scratch"/prefix-*; do
        [ -d "$prefix" ] && WINEPREFIX=$prefix "$wineserver" -k 2>/dev/null || true
    done
    # An X server that has ended already must not stop the clean-up (set -e holds here).
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$scratch"
    exit "$status"
}
trap cleanup EXIT

# Each check needs those before it: the first failure ends the run.
fail_at_once=1
. "$here/../../steps.sh"

# A virtual X server of our own; its display number comes back through a pipe.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 50); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
[ -s "$scratch/display" ] || fail "Xvfb did not start"
export DISPLAY=:$(cat "$scratch/display")
# The native platform: the tests' offscreen setting must not reach these programs.
unset QT_QPA_PLATFORM

# viewable TITLE: the id of a mapped window of that exact title.
viewable() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
        echo "$id"
        return 0
    done
    return 1
}

# wait_for TITLE SECONDS: waits until such a window is mapped; prints its id.
wait_for() {
    local i
    for i in $(seq 1 $(($2 * 4))); do
        viewable "$1" && return 0
        sleep 0.25
    done
    return 1
}

# The trainer's selection window has the focus in the name field (lekce1): Tab and Space
# press "Nahrát slovník"; the focus then passes on past the two word lists to "Spustit
# zkoušení", which Enter presses.
load_and_start() {
    xdotool windowfocus --sync "$1"
    sleep 0.5
    xdotool key Tab; sleep 0.2; xdotool key space; sleep 1.5
    xdotool key Tab; sleep 0.2; xdotool key Tab; sleep 0.2; xdotool key Return
}

# start_in FOLDER PROGRAM LOG: starts the program in the background in its folder, as
# Explorer does; stop_prefix ends it.
start_in() {
    (cd "$1" && exec "$run" "$2") >"$3" 2>&1 &
    disown $!
}

stop_prefix() {
    WINEPREFIX=$1 "$wineserver" -k 2>/dev/null || true
    WINEPREFIX=$1 "$wineserver" -w 2>/dev/null || true
}

# crlf FILE: every line of the file ends in CR LF.
crlf() {
    [ -s "$1" ] && [ "$(tr -cd '\n' <"$1" | wc -c)" -eq "$(grep -c $'\r$' "$1")" ]
}

files() {
    local folder=$scratch/files program manifest
    mkdir -p "$folder"
    (cd "$folder" && cmake -E tar xf "$zip")
    local program_dir
    program_dir=$(ls -d "$folder"/memorka-*-windows-x64)
    for program in trainer editor memorka-convert; do
        manifest=$(wrestool -x --raw -t 24 -n 1 "$program_dir/$program.exe" 2>/dev/null | tr -d '\r') \
            || true
        for setting in '<dpiAwareness[^>]*>PerMonitorV2</dpiAwareness>' \
            '<dpiAware[^>]*>true/pm</dpiAware>' '<longPathAware[^>]*>true</longPathAware>' \
            'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' \
            'requestedExecutionLevel level="asInvoker"'; do
            grep -q -- "$setting" <<<"$manifest" || fail "$program.exe: its manifest lacks $setting"
        done
    done
    echo "files: each program's manifest declares Windows 10 and 11, PerMonitorV2 and long paths"
    for program in trainer:cz.memorka.Trainer editor:cz.memorka.Editor; do
        wrestool -x -t 14 "$program_dir/${program%%:*}.exe" -o "$folder/${program%%:*}.ico"
        icotool -x -w 16 -o "$folder/${program%%:*}-16.png" "$folder/${program%%:*}.ico"
        python3 "$here/iconcheck.py" "$folder/${program%%:*}-16.png" \
            "$here/../../${program#*:}.svg" || fail "${program%%:*}.exe: its 16-pixel icon is a blur"
    done
    echo "files: the 16-pixel icons are drawn for 16 pixels"
    for licence in LICENSE.txt LICENSE-Qt.txt; do
        crlf "$program_dir/$licence" || fail "zip: $licence does not end its lines in CR LF"
    done
    echo "files: the licences end their lines in CR LF"
}

portable() {
    local prefix=$scratch/prefix-portable folder=$scratch/"Stažené soubory" id
    mkdir -p "$folder"
    (cd "$folder" && cmake -E tar xf "$zip")
    local program_dir
    program_dir=$(ls -d "$folder"/memorka-*-windows-x64)
    cmp "$program_dir/slovnik/lekce1.vcb" "$sample" || fail "zip: the sample differs"
    for file in trainer.exe editor.exe memorka-convert.exe platforms/qwindows.dll; do
        [ -f "$program_dir/$file" ] || fail "zip: no $file"
    done

    export WINEPREFIX=$prefix
    start_in "$program_dir" trainer.exe "$scratch/trainer.log"
    id=$(wait_for "Memorka 2.0" 120) || fail "zip: the trainer's window did not appear"
    echo "portable: the trainer's window is shown"
    load_and_start "$id"
    wait_for "Memorka 2.0 - Rychlé učení" 30 >/dev/null \
        || fail "zip: the trainer did not load its sample (no drill window)"
    echo "portable: the trainer loaded lekce1 and opened the drill"
    stop_prefix "$prefix"

    # Without the dictionaries the same keys end at the error box, not in the drill.
    local bare=$scratch/bare
    cp -r "$program_dir" "$bare"
    rm -r "$bare/slovnik"
    start_in "$bare" trainer.exe "$scratch/bare.log"
    id=$(wait_for "Memorka 2.0" 60) || fail "bare: the trainer's window did not appear"
    load_and_start "$id"
    sleep 3
    if viewable "Memorka 2.0 - Rychlé učení" >/dev/null; then
        fail "bare: the drill opened without a dictionary: the load check proves nothing"
    fi
    echo "portable: without slovnik the drill stays closed"
    stop_prefix "$prefix"

    start_in "$program_dir" editor.exe "$scratch/editor.log"
    wait_for "Memorka 2.0 \[Editor slovníků\]" 60 >/dev/null \
        || fail "zip: the editor's window did not appear"
    echo "portable: the editor's window is shown"
    stop_prefix "$prefix"

    (cd "$program_dir" && "$run" memorka-convert.exe slovnik/lekce1.vcb lekce1.csv &&
        "$run" memorka-convert.exe --header lekce1.csv slovnik/zpet.vcb) >"$scratch/convert.log" 2>&1 \
        || { cat "$scratch/convert.log" >&2; fail "zip: memorka-convert failed"; }
    cmp "$program_dir/slovnik/zpet.vcb" "$sample" \
        || fail "zip: the sample did not come back the same through CSV"
    echo "portable: memorka-convert took the sample to CSV and back"

    # In a console (Wine's, on a pseudo-terminal from script) the Czech message reads as
    # such, not as UTF-8 bytes read in the console's own code page.
    (cd "$program_dir" && LANG=C.UTF-8 script -qec "$run memorka-convert.exe jen-jeden" /dev/null) \
        >"$scratch/console.log" 2>&1 || true
    grep -q "Zadejte právě dva soubory" "$scratch/console.log" \
        || { cat -v "$scratch/console.log" >&2; fail "zip: memorka-convert garbles its text in a console"; }
    echo "portable: memorka-convert's Czech text reads right in a console"
    stop_prefix "$prefix"
    unset WINEPREFIX
}

installer() {
    local prefix=$scratch/prefix-installer
    export WINEPREFIX=$prefix
    "$run" "$setup" /S
    "$wineserver" -w
    local drive=$prefix/drive_c
    local installed=$drive/"Program Files"/Memorka
    local menu=$drive/ProgramData/Microsoft/Windows/"Start Menu"/Programs
    for file in trainer.exe editor.exe memorka-convert.exe Qt6Core.dll platforms/qwindows.dll \
        slovnik/lekce1.vcb uninstall.exe; do
        [ -f "$installed/$file" ] || fail "installer: no $file under Program Files\\Memorka"
    done
    local name link
    for name in "Memorka – zkoušení slovíček" "Memorka – editor slovníků"; do
        link="$menu/$name.lnk"
        [ -f "$link" ] || fail "installer: no Start-menu entry \"$name\""
        x86_64-w64-mingw32-strings -e l "$link" | grep -qx -- "--user-data" \
            || fail "installer: \"$name\" does not ask for the user's data folder"
    done
    crlf "$installed/LICENSE.txt" || fail "installer: LICENSE.txt does not end its lines in CR LF"
    echo "installer: the programs are in Program Files\\Memorka, the Start menu has both entries"
    grep -q 'CurrentVersion\\\\Uninstall\\\\Memorka' "$prefix/system.reg" \
        || fail "installer: no uninstall entry in the registry"

    # The trainer through its Start-menu entry, as a user starts it.
    "$run" start "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Memorka – zkoušení slovíček.lnk" \
        >"$scratch/installed.log" 2>&1
    wait_for "Memorka 2.0" 120 >/dev/null || fail "installer: the trainer's window did not appear"
    echo "installer: the trainer started from the Start menu shows its window"
    local data
    data=$(ls -d "$drive"/users/*/AppData/Roaming/Memorka 2>/dev/null | head -n 1)
    [ -n "$data" ] || fail "installer: no data folder %APPDATA%\\Memorka"
    cmp "$data/slovnik/lekce1.vcb" "$sample" || fail "installer: the sample was not copied"
    echo "installer: the first start made %APPDATA%\\Memorka\\slovnik with the sample"

    # While the trainer runs, neither the installer nor the uninstaller goes on. The
    # uninstaller runs from a copy of itself in %TEMP%\~nsu*.tmp, which this waits for.
    local status=0
    "$run" "$setup" /S >>"$scratch/installed.log" 2>&1 || status=$?
    [ "$status" -eq 2 ] || fail "installer: it went on over the running trainer (exit code $status)"
    "$run" "C:\\Program Files\\Memorka\\uninstall.exe" /S >>"$scratch/installed.log" 2>&1
    local waited
    for waited in $(seq 1 120); do
        ps -eo args | grep -q '[~]nsu.*\.exe' || break
        sleep 0.5
    done
    [ "$waited" -lt 120 ] || fail "installer: the uninstaller did not end while the trainer ran"
    [ -f "$installed/trainer.exe" ] && [ -f "$installed/uninstall.exe" ] \
        || fail "installer: the uninstaller removed files of the running trainer"
    echo "installer: the installer and the uninstaller stop while the trainer runs"
    stop_prefix "$prefix"

    # The user's own change, and a dictionary of his, survive a start and the uninstaller.
    printf 'mine\r\n' >>"$data/slovnik/lekce1.vcb"
    cp "$data/slovnik/lekce1.vcb" "$scratch/changed.vcb"
    printf 'A\r\na\r\n---\r\nB\r\nb\r\n---\r\n' >"$data/slovnik/vlastni.vcb"
    "$run" start "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Memorka – editor slovníků.lnk" \
        >>"$scratch/installed.log" 2>&1
    wait_for "Memorka 2.0 \[Editor slovníků\]" 60 >/dev/null \
        || fail "installer: the editor's window did not appear"
    stop_prefix "$prefix"
    cmp "$data/slovnik/lekce1.vcb" "$scratch/changed.vcb" \
        || fail "installer: a start overwrote the user's lekce1.vcb"

    "$run" "C:\\Program Files\\Memorka\\uninstall.exe" /S
    "$wineserver" -w
    sleep 1
    "$wineserver" -w
    [ ! -e "$installed" ] || fail "installer: the uninstaller left $(ls "$installed")"
    for name in "Memorka – zkoušení slovíček" "Memorka – editor slovníků"; do
        [ ! -e "$menu/$name.lnk" ] || fail "installer: the uninstaller left \"$name\""
    done
    ! grep -q 'CurrentVersion\\\\Uninstall\\\\Memorka' "$prefix/system.reg" \
        || fail "installer: the uninstall entry stayed"
    cmp "$data/slovnik/lekce1.vcb" "$scratch/changed.vcb" \
        || fail "installer: the uninstaller touched the user's dictionaries"
    [ -f "$data/slovnik/vlastni.vcb" ] || fail "installer: the uninstaller removed vlastni.vcb"
    echo "installer: the uninstaller removed the programs and left the dictionaries"

    # Installed into a folder of its own, the uninstaller takes that folder with it.
    local own=$drive/"Výuka"
    "$run" "$setup" /S "/D=C:\\Výuka\\Memorka"
    "$wineserver" -w
    [ -f "$own/Memorka/trainer.exe" ] || fail "installer: /D did not install into C:\\Výuka"
    "$run" "C:\\Výuka\\Memorka\\uninstall.exe" /S
    "$wineserver" -w
    sleep 1
    "$wineserver" -w
    [ ! -e "$own" ] || fail "installer: the uninstaller left the empty C:\\Výuka"
    echo "installer: the uninstaller removed the empty folder it had been installed in"
    unset WINEPREFIX
}

# The installer as a user goes through it: Enter on the licence (Next), on the folder
# (Install), and, once the files are in, on the finish page, whose box to start the
# trainer is ticked.
pages() {
    local prefix=$scratch/prefix-pages id
    export WINEPREFIX=$prefix
    "$run" wineboot --init >/dev/null 2>&1 || true
    "$wineserver" -w
    ("$run" "$setup" >"$scratch/pages.log" 2>&1 &)
    id=$(wait_for "Instalace Memorka .*" 120) || fail "pages: the installer's window did not appear"
    for page in licence folder; do
        xdotool windowfocus --sync "$id"; sleep 1; xdotool key Return; sleep 2
        echo "pages: Enter on the $page page"
    done
    local installed=$prefix/drive_c/"Program Files"/Memorka
    for _ in $(seq 1 120); do
        [ -f "$installed/uninstall.exe" ] && break
        sleep 0.5
    done
    sleep 3
    xdotool windowfocus --sync "$id"; sleep 1; xdotool key Return
    wait_for "Memorka 2.0" 120 >/dev/null || fail "pages: the finish page did not start the trainer"
    echo "pages: the finish page started the trainer"
    stop_prefix "$prefix"
    unset WINEPREFIX
}

timed check files
timed check portable
timed check installer
timed check pages
echo "check: the Windows packages passed"
