# Shared by the Qt builds for other systems (packaging/windows/crossqt.sh, packaging/web/webqt.sh):
# where their results are kept, the recipe whose hash names them, one build per recipe at a
# time, and the release's own qt6-base source, fetched through a private apt state, patched,
# configured, built and installed. Sourced; needs a function `say` that writes progress to
# stderr, `here` (the calling script's folder, whose patches/*.patch and
# patches/<upstream version>/*.patch are applied) and the
# array QT_FLAGS (the configure flags), and install-missing.sh. A build goes qt_start,
# recipe=$(qt_recipe ...), qt_lock, qt_unpack, what the system needs of its own, qt_build:
# all but qt_recipe set variables of the calling shell (named below) or end it, so they are
# called in it, not in $(...).

# qt_cache: the folder the built Qts are kept in, $MEMORKA_CROSS_QT_CACHE or
# /var/cache/memorka; a user who may not write there gets ~/.cache/memorka instead.
qt_cache() {
    local cache=${MEMORKA_CROSS_QT_CACHE:-/var/cache/memorka}
    if [ -z "${MEMORKA_CROSS_QT_CACHE:-}" ] && ! { mkdir -p "$cache" 2>/dev/null && [ -w "$cache" ]; }; then
        cache=${XDG_CACHE_HOME:-$HOME/.cache}/memorka
    fi
    echo "$cache"
}

# qt_upstream_version: the upstream version of the installed qt6-base-dev (6.4.2).
qt_upstream_version() {
    local version
    version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    version=${version#*:}
    version=${version%%+*}
    echo "${version%%-*}"
}

# source_entries: apt's deb entries of this release's suites (codename, -updates,
# -security) as deb-src entries, from the deb822 (*.sources) and the one-line
# (sources.list, *.list) files (packaging/apt-sources.awk). Entries of other archives are
# left out.
source_entries() {
    local codename file
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || { say "no VERSION_CODENAME in /etc/os-release"; return 1; }
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v codename="$codename" -v want=deb-src -f "$here/../apt-sources.awk" "$file"
    done > "$1/deb822.sources"
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk -v codename="$codename" -v want=deb-src -f "$here/../apt-sources.awk" "$file"
    done > "$1/oneline.list"
    [ -s "$1/deb822.sources" ] || [ -s "$1/oneline.list" ] \
        || { say "no deb entry for $codename in apt's sources"; return 1; }
}

# fetch_source DIR VERSION: unpacks qt6-base VERSION, Debian's patches applied, in DIR.
fetch_source() {
    local dir=$1 version=$2 apt_dir=$1/apt
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    source_entries "$apt_dir/sources.list.d"
    mv "$apt_dir/sources.list.d/oneline.list" "$apt_dir/sources.list"
    local apt_options=(-o Dir::Etc::SourceList="$apt_dir/sources.list"
                       -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
                       -o Dir::State::Lists="$apt_dir/lists"
                       -o Dir::Cache="$apt_dir/cache"
                       -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
    say "fetching the source of qt6-base $version"
    apt-get "${apt_options[@]}" update -qq >&2
    (cd "$dir" && apt-get "${apt_options[@]}" source -qq --only-source "qt6-base=$version" >&2)
}

# qt_start PACKAGE...: installs those of the packages that are missing (install-missing.sh)
# and sets cache (qt_cache), jobs (JOBS, default up to 8), qt_version (the installed
# qt6-base-dev's Debian version, whose source is built) and upstream (its upstream version).
qt_start() {
    cache=$(qt_cache)
    jobs=${JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
    install_missing "$@"
    qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
    upstream=$(qt_upstream_version)
}

# qt_recipe TOOLS [MORE]: prints the recipe, everything that makes the result: the source,
# TOOLS (the compilers, lines), the host tools, the configure flags, MORE (lines, such as
# a toolchain file's hash) and the patches. Its hash names the prefix, so the lines and
# their order are those of the Qts already built: another line builds every Qt again.
qt_recipe() {
    local patch
    echo "qt6-base $qt_version"
    echo "$1"
    echo "host qt6-base-dev-tools $(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
    echo "flags ${QT_FLAGS[*]}"
    [ -z "${2:-}" ] || echo "$2"
    for patch in $(qt_patches); do
        echo "patch $(basename "$patch") $(sha256sum < "$patch" | cut -d' ' -f1)"
    done
    true
}

# qt_patches: the patches of every version, then those of this one (patches/6.8.2/).
qt_patches() {
    local patch
    for patch in "$here"/patches/*.patch "$here/patches/$upstream"/*.patch; do
        [ -f "$patch" ] && echo "$patch"
    done
    true
}

# qt_reuse: when the Qt of prefix is built (its recipe is written last), prints the prefix
# and ends the script.
qt_reuse() {
    [ -f "$prefix/memorka-recipe.txt" ] || return 0
    say "reusing $prefix"
    echo "$prefix"
    exit 0
}

# qt_lock SYSTEM: sets key (16 hex digits of the hash of $recipe) and prefix
# ($cache/qt-$upstream-SYSTEM-$key), reuses a Qt built there, and otherwise takes the
# recipe's lock (file descriptor 9, held until the script ends): one build per recipe at a
# time, a second run waits for the first and then reuses it.
qt_lock() {
    key=$(echo "$recipe" | sha256sum | cut -c1-16)
    prefix=$cache/qt-$upstream-$1-$key
    qt_reuse
    mkdir -p "$cache"
    exec 9>"$cache/.qt-$key.lock"
    flock 9
    qt_reuse
}

# qt_unpack NAME TARGET: says that Qt is built for TARGET, sets start, work (a scratch folder
# memorka-NAME.* that goes when the script ends, with a half-built prefix.partial) and
# source (in it, the fetched qt6-base source with the patches applied).
qt_unpack() {
    local patch
    work=$(mktemp -d "${TMPDIR:-/var/tmp}/memorka-$1.XXXXXX")
    trap 'rm -rf "$work" "$prefix.partial"' EXIT
    say "building Qt $upstream for $2 into $prefix (recipe $key, $jobs jobs)"
    start=$SECONDS
    fetch_source "$work" "$qt_version"
    source=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    [ -n "$source" ] || { say "no unpacked source in $work"; exit 1; }
    for patch in $(qt_patches); do
        say "applying $(basename "$patch")"
        patch -d "$source" -p1 --forward --quiet < "$patch" >&2
    done
    rm -rf "$prefix.partial"
}

# qt_build TOOLCHAIN SUMMARY: configures the source with the toolchain file TOOLCHAIN, the
# installed Qt as host Qt and QT_FLAGS, shows the lines of configure's summary that match
# the extended regular expression SUMMARY, builds, installs into prefix.partial, writes the
# recipe there, renames it to prefix and prints the prefix. A step that fails shows the end
# of its log and ends the script.
qt_build() {
    cmake -S "$source" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$1" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)/cmake \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_STAGING_PREFIX="$prefix.partial" \
        "${QT_FLAGS[@]}" >"$work/configure.log" 2>&1 \
        || { tail -n 60 "$work/configure.log" >&2; exit 1; }
    grep -E "$2" -A3 "$work/configure.log" >&2 || true
    cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 \
        || { tail -n 60 "$work/build.log" >&2; exit 1; }
    cmake --install "$work/build" >"$work/install.log" 2>&1 \
        || { tail -n 30 "$work/install.log" >&2; exit 1; }
    echo "$recipe" > "$prefix.partial/memorka-recipe.txt"
    mv "$prefix.partial" "$prefix"
    cpu_seconds
    say "built in $((SECONDS - start)) s, $CPU_SECONDS CPU seconds"
    echo "$prefix"
}

# cpu_seconds: sets CPU_SECONDS to the CPU time of everything the calling shell has run
# (bash's times: the second line, children), in whole seconds. Called in that shell itself,
# never in a command substitution, whose subshell would count only its own.
cpu_seconds() {
    local file
    file=$(mktemp)
    times >"$file"
    CPU_SECONDS=$(tail -n 1 "$file" | awk '{
        for (i = 1; i <= 2; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] }
        printf "%d", s }')
    rm -f "$file"
}
