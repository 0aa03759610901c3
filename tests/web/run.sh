#!/bin/sh
# Runs the web edition's browser suite or its benchmark on a built folder:
#
#   tests/web/run.sh FOLDER test|bench
#
# Installs playwright-core as package-lock.json pins it (npm ci) and drives Debian's
# Chromium (/usr/bin/chromium, CHROMIUM picks another) headless; every page is served from
# 127.0.0.1 by serve.py. The suite's summary (node's test runner) ends the output. The
# benchmark also prints what Chromium's accessibility tree holds of the trainer.
set -eu
folder=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
npm ci --no-audit --no-fund --loglevel=error
export MEMORKA_WEB_FOLDER="$folder"
case "$2" in
test) exec node --test --test-concurrency=1 suite/ ;;
bench) node accessibility.js && exec node bench.js ;;
*) echo "usage: $0 FOLDER test|bench" >&2; exit 2 ;;
esac
