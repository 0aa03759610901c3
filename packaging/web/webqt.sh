#!/usr/bin/env bash
# Builds Qt for WebAssembly (wasm-emscripten: static, single-threaded) from this Debian
# release's own qt6-base source package with Debian's emscripten, or reuses the one built
# before from the same ingredients, and prints the prefix it is installed under:
#
#   prefix=$(packaging/web/webqt.sh)
#   packaging/web/webqt.sh --packages   only prints the Debian packages the build needs
#
# Ingredients: the qt6-base source of the version of the installed qt6-base-dev (whose
# moc, rcc and uic serve as host tools, QT_HOST_PATH=/usr), Debian's emscripten with the
# clang, lld and binaryen it runs on, the patches in patches/ and the configure flags
# below. A hash of all of them names the prefix under
#   $MEMORKA_CROSS_QT_CACHE  (default /var/cache/memorka),
# so a change to any of them builds a new Qt, and the same ones are built once per machine
# (packaging/qt-source.sh, shared with the Qt for Windows).
#
# Only what the programs need is built: Core, Gui and Widgets with the wasm platform plugin
# and Qt's bundled libpng, FreeType, HarfBuzz and PCRE2.
#
# Qt's build asks for an emsdk folder (EMSDK): the prefix holds a small one, emsdk/, whose
# .emscripten names Debian's emscripten; programs are built with EMSDK pointing there and
# with Debian's Emscripten.cmake as QT_CHAINLOAD_TOOLCHAIN_FILE (build.sh). Emscripten's JavaScript tools need
# Debian's node modules (acorn), which a node from elsewhere does not look for:
# NODE_PATH=/usr/share/nodejs.
#
# Needs root or sudo for the packages (see packages_needed), nothing else. Progress goes
# to stderr, the prefix alone to stdout. JOBS (default: up to 8) limits the build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

say() { echo "webqt: $*" >&2; }

# The configure flags. Threads need SharedArrayBuffer, which only a cross-origin isolated
# page gets (headers a plain static server does not send), and a Debian emscripten build of
# its threaded libraries: the programs need neither. OpenGL stays: Qt 6.4's wasm compositor
# draws the windows with WebGL. Left out for size (the trainer's wasm gzipped has at most
# 5 MB): the embedded MIME database and Markdown, which no form shows.
QT_FLAGS=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=OFF
    -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_thread=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_network=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_testlib=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_mimetype_database=OFF
    -DFEATURE_textmarkdownreader=OFF
    -DFEATURE_textmarkdownwriter=OFF
)

packages_needed=(dpkg-dev cmake ninja-build perl python3 emscripten qt6-base-dev qt6-base-dev-tools)
if [ "${1:-}" = --packages ]; then
    echo "${packages_needed[@]}"
    exit 0
fi

. "$here/../install-missing.sh"
. "$here/../qt-source.sh"

qt_start "${packages_needed[@]}"
export NODE_PATH=/usr/share/nodejs
# The compilers: emscripten and binaryen with the clang, lld and LLVM emscripten runs on.
tools=$(
    for package in emscripten binaryen $(apt-cache depends --important emscripten 2>/dev/null \
        | awk '/Depends: (clang|lld|llvm)-/ { print $2 }'); do
        echo "$package $(dpkg-query -W -f='${Version}' "$package" 2>/dev/null)"
    done
    echo "emcc $(emcc --version | head -n 1)"
)
recipe=$(qt_recipe "$tools" "file-prefix-map of the scratch folder")
qt_lock wasm
qt_unpack webqt WebAssembly
# Qt's assertions and warnings name their source files, which so reach the programs' .wasm:
# the scratch folder, named anew for every build, is mapped away, so that every build of a
# recipe gives the same library, here and on the machine of whoever checks a download.
map="-ffile-prefix-map=$work/=/memorka-webqt/"
QT_FLAGS+=("-DCMAKE_C_FLAGS=$map" "-DCMAKE_CXX_FLAGS=$map")

# The emsdk folder that Qt's configure reads: .emscripten names the emscripten root
# (relative to the folder), whose emcc tells the version. The toolchain file is given.
mkdir -p "$prefix.partial/emsdk/emscripten"
echo "EMSCRIPTEN_ROOT = 'emscripten'" > "$prefix.partial/emsdk/.emscripten"
ln -s "$(command -v emcc)" "$prefix.partial/emsdk/emscripten/emcc"
export EMSDK=$prefix.partial/emsdk
# wasm-opt takes as many threads as the build may.
export BINARYEN_CORES=$jobs

qt_build "$toolchain" '^(Qt Gui|  QPA backends|Qt Widgets)'
