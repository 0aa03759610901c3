# The Debian package's copyright file (debian/copyright) says what packaging/copyright says:
# every paragraph of the one is a paragraph of the other, which may add its own (debian/*).
#
#   sh copyright.sh PACKAGING_COPYRIGHT DEBIAN_COPYRIGHT
set -eu
# paragraphs FILE: each paragraph of FILE on one line.
paragraphs() {
    awk 'BEGIN { RS = ""; FS = "\n" } { gsub(/\n/, "\\n"); print }' "$1"
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
paragraphs "$1" | sort >"$tmp/upstream"
paragraphs "$2" | sort >"$tmp/debian"
missing=$(comm -23 "$tmp/upstream" "$tmp/debian")
if [ -n "$missing" ]; then
    echo "FAIL: $2 lacks these paragraphs of $1:" >&2
    printf '%s\n' "$missing" | sed 's/\\n/\n  /g' >&2
    exit 1
fi
echo "all $(wc -l <"$tmp/upstream") paragraphs of $1 are in $2"
