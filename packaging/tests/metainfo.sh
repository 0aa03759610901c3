# Validates the AppStream metainfo files with appstreamcli validate --no-net.
#
#   sh metainfo.sh FILE...
#
# One finding is tolerated: url-homepage-missing. The project has no public homepage yet,
# and an address made up for the check would send software centres' users nowhere. AppStream
# 0.16 (Debian 12) does not report it, AppStream 1.0 (Debian 13) warns. Any other warning
# or error fails, and so does a validation that fails without naming a finding.
set -eu
tolerated=url-homepage-missing
status=0
out=$(appstreamcli validate --no-net "$@" 2>&1) || status=$?
printf '%s\n' "$out"
[ "$status" -ne 0 ] || exit 0

summary=$(printf '%s\n' "$out" | grep 'Validation failed' || true)
findings=$(printf '%s\n' "$out" | grep -E '^ *[EW]: ' || true)
others=$(printf '%s\n' "$findings" | grep -v ": $tolerated\$" || true)
warnings=$(printf '%s\n' "$summary" | sed -n 's/.*warnings: \([0-9]*\).*/\1/p')
tolerated_count=$(printf '%s\n' "$findings" | grep -c ": $tolerated\$" || true)
if [ -z "$others" ] && [ -n "$findings" ] && [ "${warnings:-0}" -eq "$tolerated_count" ] \
    && ! printf '%s\n' "$summary" | grep -q 'errors:'; then
    echo "passed: the only finding is $tolerated, tolerated while the project has no homepage"
    exit 0
fi
echo "appstreamcli validate failed (exit $status)" >&2
exit 1
