#!/usr/bin/env bash
# Builds Qt for 64-bit Windows (x86_64-w64-mingw32) from this Debian release's own qt6-base
# source package, or reuses the one built before from the same ingredients, and prints
# the prefix it is installed under:
#
#   prefix=$(packaging/windows/crossqt.sh)
#
# Ingredients: the qt6-base source of the version of the installed qt6-base-dev (whose
# moc, rcc and uic serve as host tools, QT_HOST_PATH=/usr), Debian's mingw-w64 g++ (posix
# threads), the toolchain file beside this script, the patches in patches/ and the
# configure flags below. A hash of all of them names the prefix under
#   $MEMORKA_CROSS_QT_CACHE  (default /var/cache/memorka),
# so a change to any of them builds a new Qt, and the same ones are built once per machine
# (packaging/qt-source.sh, shared with the Qt for WebAssembly). A user who may not write
# there gets ~/.cache/memorka instead.
#
# Only what the programs and their tests need is built: Core, Gui, Widgets and Test, the
# windows, offscreen and minimal platform plugins and the Windows styles, with Qt's bundled
# zlib, libpng, FreeType, HarfBuzz and PCRE2 (no system libraries of the build machine end
# up in the Windows programs).
#
# The source comes through apt from Debian's archive as apt's own sources name it: their
# deb entries for this release are read now and turned into deb-src entries in a private
# apt state, so the machine's apt configuration is not changed.
#
# Needs root or sudo for the packages (see packages_needed), nothing else. Progress goes
# to stderr, the prefix alone to stdout. JOBS (default: up to 8) limits the build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
triplet=x86_64-w64-mingw32
toolchain=$here/mingw-w64-x86_64.cmake

say() { echo "crossqt: $*" >&2; }

# The configure flags. opengl: Debian's mingw-w64 has no usable desktop OpenGL for Qt here
# and the programs draw nothing with it; directwrite3 needs headers mingw-w64 lacks;
# tabletevent needs wintab.h, which Debian's source tarball does not ship. Direct2D stays
# (Qt 6.8's Windows font database needs it), but without Direct2D 1.1 Qt skips the Direct2D
# platform plugin, which the programs do not use and which compiles the windows plugin a
# second time. QT_AVOID_CMAKE_ARCHIVING_API: the MIME database in QtCore is then compressed
# by Qt's Perl script, whose gzip header has no time, instead of by CMake, which puts the
# time of the build there; xmlstarlet, which the script finds, minifies it first, as CMake
# does.
QT_FLAGS=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DINPUT_opengl=no
    -DFEATURE_directwrite3=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_direct2d1_1=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_network=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_freetype=ON
    -DFEATURE_harfbuzz=ON
    -DFEATURE_zstd=OFF
    -DQT_AVOID_CMAKE_ARCHIVING_API=ON
)

packages_needed=(dpkg-dev cmake ninja-build perl xmlstarlet g++-mingw-w64-x86-64-posix
                 qt6-base-dev qt6-base-dev-tools)

. "$here/../install-missing.sh"
. "$here/../qt-source.sh"

qt_start "${packages_needed[@]}"
compiler_version=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
compiler_banner=$("$triplet-g++-posix" --version | head -n 1)
recipe=$(qt_recipe "g++-mingw-w64-x86-64-posix $compiler_version ($compiler_banner)" \
    "toolchain $(sha256sum < "$toolchain" | cut -d' ' -f1)")
qt_lock mingw64
qt_unpack crossqt "$triplet"
qt_build "$toolchain" '^(Qt Gui|  Windows|  QPA backends|Qt Widgets|  Styles)'
