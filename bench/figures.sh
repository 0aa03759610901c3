#!/usr/bin/env bash
# Makes the page of benchmark figures (docs/performance-figures.md) from the log of
# ./build.sh bench ($1), which calls it: each target's verdict as a table, the other
# figures, and the whole run, with the date, the commit and the machine they come from.
set -euo pipefail
log=$1
cd "$(dirname "$0")/.."

commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
# A run of a changed tree says so; a change to the documentation does not count.
git diff --quiet HEAD -- . ':(exclude)*.md' 2>/dev/null \
    || commit="$commit with uncommitted changes"
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
system=$(. /etc/os-release && echo "$PRETTY_NAME")
qt=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || echo unknown)

cat <<HEADER
# Benchmark figures

Written by \`./build.sh bench\` (\`bench/figures.sh\`); do not edit by hand. What the targets
mean and why: [performance.md](performance.md).

- Date: $(date -u '+%Y-%m-%d %H:%M UTC')
- Commit: $commit
- Machine: $(nproc) cores ($cpu), $system, Qt $qt, load average at the end $(cut -d' ' -f1-3 /proc/loadavg)

| target | figure | limit | verdict |
|---|---|---|---|
HEADER
sed -n -E \
    -e 's/^ratio (.*): (.*) target (.*) (PASS|FAIL)$/| \1 | \2 | \3 | \4 |/p' \
    -e 's/^ratio ([^:]*): (.*) FAIL$/| \1 | \2 | | FAIL |/p' \
    -e 's/^ratio ([^:]*): (.*)$/| \1 | \2 | | – |/p' "$log" \
    | sed -e 's/| <= /| ≤ /' -e 's/| >= /| ≥ /'
echo
echo "Figures without a target:"
echo
sed -n -E 's/^info (.*)$/- \1/p' "$log"
echo
echo "## The whole run"
echo
echo '```text'
cat "$log"
echo '```'
