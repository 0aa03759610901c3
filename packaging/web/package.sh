#!/bin/sh
# Makes the web edition's folder and its tar.gz from a build folder:
#
#   package.sh BUILD_DIR FOLDER VERSION SOURCE_DIR RSVG_CONVERT RELEASE_DATE
#   package.sh --label BUILD_DIR FOLDER VERSION SOURCE_DIR
#
# FOLDER gets the pages (packaging/web/page), the programs' .js, .wasm and .data files, the
# icons, the web app manifest, the service worker (with the list and hash of every file it
# keeps) and the licences; FOLDER.tar.gz holds it, the same bytes from the same tree: its
# entries in the order of their names, owned by root, with the modes of a checkout and one
# time stamp, RELEASE_DATE (YYYY-MM-DD) or SOURCE_DATE_EPOCH where the build sets it, and
# gzip leaves out the name and time of what it compresses.
set -eu
label=false
if [ "$1" = --label ]; then
    label=true
    shift
fi
build=$1
folder=$2
version=$3
source=$4
rsvg=${5:-}
release_date=${6:-}
page=$source/packaging/web/page

# The web benchmark's yardstick: the one-label program on a page like the programs' own.
if $label; then
    rm -rf "$folder"
    mkdir -p "$folder"
    for ext in js wasm data; do
        cp "$build/packaging/web/label.$ext" "$folder/"
    done
    sed -e 's/@PROGRAM@/label/g' -e 's/@TITLE@/Memorka/g' "$page/program.html.in" \
        > "$folder/label.html"
    cp "$page/memorka.js" "$page/memorka.css" "$page/dictionaries.js" "$folder/"
    exit 0
fi

rm -rf "$folder" "$folder.tar" "$folder.tar.gz"
mkdir -p "$folder/icons"
for program in trainer editor; do
    for ext in wasm data; do
        cp "$build/$program/$program.$ext" "$folder/"
    done
    # Emscripten 3.1.6 (Debian 12) names the preloaded files of each build with a random
    # UUID, which only its preload cache (not used here) reads: named here by the data's
    # hash instead, so that the same tree gives the same bytes.
    uuid=$(sha256sum <"$build/$program/$program.data" | cut -c1-32 \
        | sed 's/^\(.\{8\}\)\(.\{4\}\)\(.\{4\}\)\(.\{4\}\)/\1-\2-\3-\4-/')
    sed "s/\"package_uuid\":\"[0-9a-f-]*\"/\"package_uuid\":\"$uuid\"/" \
        "$build/$program/$program.js" >"$folder/$program.js"
done
# The checker of the page's imports.
cp "$build/packaging/web/memorka-check.js" "$build/packaging/web/memorka-check.wasm" "$folder/"
# A page per program, titled as its main window is.
sed -e 's/@PROGRAM@/trainer/g' -e 's/@TITLE@/Memorka 2.0/g' "$page/program.html.in" \
    > "$folder/trainer.html"
sed -e 's/@PROGRAM@/editor/g' -e 's/@TITLE@/Memorka 2.0 [Editor slovníků]/g' \
    "$page/program.html.in" > "$folder/editor.html"
cp "$page/index.html" "$page/memorka.js" "$page/memorka.css" "$page/dictionaries.js" "$folder/"
sed "s/@VERSION@/$version/g" "$page/manifest.webmanifest.in" > "$folder/manifest.webmanifest"
for program in trainer editor; do
    id=$(echo "$program" | sed 's/^./\U&/')
    cp "$source/packaging/cz.memorka.$id.svg" "$folder/icons/$program.svg"
    for size in 192 512; do
        "$rsvg" -w $size -h $size "$source/packaging/cz.memorka.$id.svg" \
            -o "$folder/icons/$program-$size.png"
    done
done

# Memorka's licence (GPL 3); Qt's (LGPL 3; its WebAssembly platform is under the GPL 3, as
# Memorka is); the fonts' (the programs' preloaded fonts, and Qt's own DejaVu and Vera).
cp "$source/LICENSE" "$folder/LICENSE.txt"
cp /usr/share/common-licenses/LGPL-3 "$folder/LICENSE-Qt.txt"
cp /usr/share/doc/fonts-liberation/copyright "$folder/LICENSE-fonts-liberation.txt"
cp /usr/share/doc/fonts-dejavu-core/copyright "$folder/LICENSE-fonts-dejavu.txt"

# The service worker keeps every file of this version, and is new when any file is.
files=$(cd "$folder" && find . -type f ! -name service-worker.js | sed 's|^\./||' | LC_ALL=C sort)
hash=$(cd "$folder" && echo "$files" | xargs sha256sum | sha256sum | cut -c1-16)
list="'./'"
for file in $files; do
    list="$list, '$file'"
done
sed -e "s/@VERSION@/$version/g" -e "s/@HASH@/$hash/g" -e "s|@FILES@|$list|" \
    "$page/service-worker.js.in" > "$folder/service-worker.js"

if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    mtime=@$SOURCE_DATE_EPOCH
else
    mtime="$release_date 00:00:00 UTC"
fi
tar -C "$(dirname "$folder")" --sort=name --mtime="$mtime" --owner=0 --group=0 --numeric-owner \
    --mode=u=rwX,go=rX --format=gnu -cf "$folder.tar" "$(basename "$folder")"
gzip -9nf "$folder.tar"
