# archive: the address of Debian's main archive in apt's sources, the entry for this
# release's own suite (not -security or -updates), in the deb822 (*.sources) or the
# one-line (sources.list, *.list) format. Sourced by the scripts that make Debian roots with
# mmdebstrap (.ci/debian-root, packaging/debian-package.sh).
archive() {
    local codename file
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || { echo "no VERSION_CODENAME in /etc/os-release" >&2; return 1; }
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk -v codename="$codename" '
            function flush() {
                if ((" " types " ") ~ / deb / && enabled != "no" && (" " suites " ") ~ (" " codename " ")) {
                    split(uris, uri, " ")
                    print uri[1]
                }
                types = uris = suites = enabled = ""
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
                else if (key == "enabled") enabled = tolower(value)
            }
            END { flush() }' "$file"
    done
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
                if ($(i + 1) == codename) print $i
            }' "$file"
    done
}
