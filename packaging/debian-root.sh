# Debian roots of another release, made with mmdebstrap and entered with chroot: CI's test
# run in a fresh Debian 13 root (.ci/debian-root) and the web edition, which Debian 13's Qt
# and emscripten make on any release (packaging/web/trixie-root.sh). Sourced; needs root.
#
#   debian_root_make ROOT SUITE [PACKAGE...]   makes ROOT (an empty or missing folder)
#   debian_root_enter ROOT DIR COMMAND [PATH...]  runs COMMAND (a bash line) in ROOT, in DIR

# debian_mirror: the address of Debian's main archive in apt's sources, the entry for this
# release's own suite (not -security or -updates), in the deb822 (*.sources) or the
# one-line (sources.list, *.list) format; the first one served over http or https.
debian_mirror() {
    local mirror
    mirror=$(debian_archives | grep -E '^https?://' || true)
    [ -n "$mirror" ] || { echo "no Debian archive (http or https) in apt's sources" >&2; return 1; }
    echo "${mirror%%$'\n'*}"
}

debian_archives() {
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

# debian_root_make ROOT SUITE [PACKAGE...]: a minimal Debian SUITE in ROOT from this
# machine's archive, with PACKAGE... installed (without their recommendations), the
# machine's name servers, and its certificates for node's tools (a proxy's included; the
# root's own bundle is Debian's).
debian_root_make() {
    local root=$1 suite=$2 mirror start include=()
    shift 2
    mirror=$(debian_mirror)
    if ! command -v mmdebstrap >/dev/null; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends mmdebstrap
    fi
    [ $# -eq 0 ] || include=(--include="$(IFS=,; echo "$*")")
    echo "Making a Debian $suite root in $root from $mirror" >&2
    start=$SECONDS
    mmdebstrap --mode=root --variant=minbase --quiet --aptopt='APT::Install-Recommends "false"' \
        "${include[@]}" "$suite" "$root" "$mirror" >&2
    echo "Root made in $((SECONDS - start)) s" >&2
    cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
    cp /etc/ssl/certs/ca-certificates.crt "$root/etc/memorka-host-ca.crt" 2>/dev/null || true
}

# debian_root_enter ROOT DIR COMMAND [PATH...]: runs the bash line COMMAND in ROOT, in its
# folder DIR, as root with this environment less what names this machine's own folders
# (TMPDIR). /proc, /dev and each PATH (a folder of this machine, at the same place) are
# mounted in a mount namespace of the command's own, so they go when it ends and never
# stay behind in ROOT; the root itself can be entered by several commands at once.
debian_root_enter() {
    local root=$1 dir=$2 command=$3
    shift 3
    unshare --mount --propagation private -- /bin/bash -euc '
        root=$1 dir=$2 command=$3
        shift 3
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        for path; do
            mkdir -p "$root$path"
            mount --bind "$path" "$root$path"
        done
        exec chroot "$root" /usr/bin/env -u TMPDIR HOME=/root \
            NODE_EXTRA_CA_CERTS=/etc/memorka-host-ca.crt /bin/bash -c "cd \"\$0\" && $command" "$dir"
    ' debian-root "$root" "$dir" "$command" "$@"
}
