# Reads apt's sources, deb822 files (*.sources) and one-line files (sources.list, *.list),
# and prints their deb entries for the release `codename`, one way or the other:
#   awk -f apt-sources.awk -v codename=bookworm -v want=deb-src FILE...
#       the entries of the release's suites (codename, codename-updates, -security, ...) as
#       deb-src entries, in the format of their file (packaging/qt-source.sh)
#   awk -f apt-sources.awk -v codename=bookworm -v want=archive FILE...
#       the address of each entry of the release's own suite (codename alone): its first URI
#       (packaging/debian-root.sh)
# Disabled (Enabled: no), commented and non-deb entries are left out.

function ours(suite) { return suite == codename || index(suite, codename "-") == 1 }

# A deb822 entry, at its end: printed if one of its suites is ours.
function flush(   n, i, s, any, own) {
    if ((" " types " ") ~ / deb / && enabled != "no") {
        n = split(suites, s, " ")
        for (i = 1; i <= n; i++) {
            if (ours(s[i])) any = 1
            if (s[i] == codename) own = 1
        }
        if (want == "deb-src" && any) {
            print "Types: deb-src"
            print "URIs: " uris
            print "Suites: " suites
            print "Components: " components
            if (signed != "") print "Signed-By: " signed
            print ""
        } else if (want == "archive" && own) {
            split(uris, uri, " ")
            print uri[1]
        }
    }
    types = uris = suites = components = enabled = signed = ""
}

FNR == 1 { if (deb822) flush(); deb822 = FILENAME ~ /\.sources$/ }

deb822 && /^[ \t]*#/ { next }
deb822 && /^[ \t]*$/ { flush(); next }
deb822 && /^[^ \t]/ {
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
    next
}
deb822 { next }

# A one-line entry: "deb [options] URI SUITE COMPONENT...".
$1 == "deb" {
    i = 2
    if ($i ~ /^\[/) {
        while (i < NF && $i !~ /\]$/) i++
        i++
    }
    if (want == "deb-src" && ours($(i + 1))) {
        line = $0
        sub(/^deb/, "deb-src", line)
        print line
    } else if (want == "archive" && $(i + 1) == codename) {
        print $i
    }
}

END { if (deb822) flush() }
