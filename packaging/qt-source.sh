# Shared by the Qt builds for other systems (packaging/windows/crossqt.sh, packaging/web/webqt.sh):
# where their results are kept, and the release's own qt6-base source, fetched through a
# private apt state. Sourced; needs a function `say` that writes progress to stderr.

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
# (sources.list, *.list) files. Entries of other archives are left out.
source_entries() {
    local codename file
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || { say "no VERSION_CODENAME in /etc/os-release"; return 1; }
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v codename="$codename" '
            function ours(list,   n, i, s) {
                n = split(list, s, " ")
                for (i = 1; i <= n; i++)
                    if (s[i] == codename || index(s[i], codename "-") == 1) return 1
                return 0
            }
            function flush() {
                if ((" " types " ") ~ / deb / && enabled != "no" && ours(suites)) {
                    print "Types: deb-src"
                    print "URIs: " uris
                    print "Suites: " suites
                    print "Components: " components
                    if (signed != "") print "Signed-By: " signed
                    print ""
                }
                types = uris = suites = components = enabled = signed = ""
            }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); next }
            /^[^ \t]/ {
                key = tolower($1)
                sub(/:$/, "", key)
                value = $0
                sub(/^[^:]*:[ \t]*/, "", value)
                if (key == "types") types = value
                else if (key == "uris") uris = value
                else if (key == "suites") suites = value
                else if (key == "components") components = value
                else if (key == "enabled") enabled = tolower(value)
                else if (key == "signed-by") signed = value
            }
            END { flush() }' "$file"
    done > "$1/deb822.sources"
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk -v codename="$codename" '
            $1 != "deb" { next }
            {
                i = 2
                if ($i ~ /^\[/) {
                    while (i < NF && $i !~ /\]$/) i++
                    i++
                }
                suite = $(i + 1)
                if (suite == codename || index(suite, codename "-") == 1) {
                    sub(/^deb/, "deb-src")
                    print
                }
            }' "$file"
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
