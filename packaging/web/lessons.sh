#!/bin/sh
# Ships a teacher's dictionaries with the web edition (./build.sh web with
# MEMORKA_WEB_DICTIONARIES=FOLDER):
#
#   lessons.sh FOLDER WEB_FOLDER
#
# copies the .vcb files of FOLDER into WEB_FOLDER/slovniky/, lists their names in
# slovniky/seznam.txt (one a line, the list that the project page offers) and makes
# WEB_FOLDER.tar.gz again. A name that the import refuses is refused there, with its message.
set -eu
lessons=$1
folder=$2
mkdir -p "$folder/slovniky"
found=false
for file in "$lessons"/*.vcb; do
    [ -f "$file" ] || continue
    cp "$file" "$folder/slovniky/"
    found=true
done
$found || { echo "no .vcb files in $lessons" >&2; exit 1; }
(cd "$folder/slovniky" && ls -1 -- *.vcb | sed 's/\.vcb$//' | LC_ALL=C sort) > "$folder/slovniky/seznam.txt"
echo "Dictionaries shipped in $folder/slovniky: $(tr '\n' ' ' < "$folder/slovniky/seznam.txt")"
tar -C "$(dirname "$folder")" -czf "$folder.tar.gz" "$(basename "$folder")"
