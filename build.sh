#!/usr/bin/env bash
# Sets up, builds and runs Memorka on Debian 12 or 13. Installs the Debian packages that a
# command needs and are missing (with apt-get as root, with sudo otherwise), configures with
# CMake and builds.
#
#   ./build.sh run      build and start the trainer on the bundled sample dictionary
#   ./build.sh editor   build and start the dictionary editor in the same working folder
#   ./build.sh test     build and run the whole test suite (headless)
#   ./build.sh build    only build
#   ./build.sh bench    build in Release (build-release) and run the benchmarks, each judged
#                       against its targets ("ratio ... PASS/FAIL"); fails if one is missed.
#                       Writes the figures to docs/performance-figures.md
#   ./build.sh sanitize build with AddressSanitizer and UBSan (build-asan) and run the tests
#   ./build.sh fuzz     build the fuzzers of the dictionary and of the converter with clang
#                       (build-fuzz) and run each for FUZZ_SECONDS (default 60); fails on any
#                       finding
#   ./build.sh windows  cross-build the Windows version (build-windows) against a Qt built
#                       for Windows from Debian's qt6-base source (cached, see
#                       packaging/windows/crossqt.sh) and make its zip and its installer
#   ./build.sh windows-test  the same, then run the test suite under Wine and try the zip
#                       and the installer in fresh Wine prefixes
#   ./build.sh web      build the web edition (build-web) against a Qt for WebAssembly built
#                       from Debian 13's qt6-base source with Debian 13's emscripten (cached,
#                       see packaging/web/webqt.sh; on another release in a Debian 13 root
#                       kept between runs, packaging/web/trixie-root.sh) and make its folder
#                       and its tar.gz (MEMORKA_WEB_DICTIONARIES=FOLDER ships the .vcb files
#                       of FOLDER with it, offered on its page: docs/web.md)
#   ./build.sh web-serve  the same, then serve it on http://127.0.0.1:8080/ (PORT)
#   ./build.sh web-test   the same, then run the browser suite (tests/web) in headless Chromium
#   ./build.sh web-bench  the same, then the web edition's benchmark (first paint, size)
#   ./build.sh web-reproducible  after ./build.sh web: the last commit's web edition built
#                       again from a git archive in another folder, its tar.gz compared
#                       byte for byte with build-web's (packaging/web/reproducible.sh)
#   ./build.sh deb      the Debian source package of the last commit (git archive) and its
#                       binary packages, built in a fresh build root of this release, checked
#                       with lintian and their autopkgtests (build-deb, as root; see
#                       packaging/debian-package.sh)
#   ./build.sh deb-reproducible  the same, then a second build compared byte for byte
#
# BUILD_DIR (default: build, or the folder named above) picks the build folder; JOBS (default:
# the number of cores) limits the builds and the test runs. With CI=true
# (or MEMORKA_WERROR=ON) compiler warnings are errors.
set -euo pipefail
cd "$(dirname "$0")"

case "${1:-run}" in
bench) BUILD_DIR=${BUILD_DIR:-build-release} ;;
sanitize) BUILD_DIR=${BUILD_DIR:-build-asan} ;;
fuzz) BUILD_DIR=${BUILD_DIR:-build-fuzz} ;;
windows | windows-test) BUILD_DIR=${BUILD_DIR:-build-windows} ;;
web | web-serve | web-test | web-bench | web-reproducible) BUILD_DIR=${BUILD_DIR:-build-web} ;;
deb | deb-reproducible) BUILD_DIR=${BUILD_DIR:-build-deb} ;;
*) BUILD_DIR=${BUILD_DIR:-build} ;;
esac
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
WORK_DIR="$BUILD_DIR/work"
if [ -z "${MEMORKA_WERROR:-}" ]; then
    MEMORKA_WERROR=OFF
    [ "${CI:-}" != true ] || MEMORKA_WERROR=ON
fi

# What each command installs, on top of the build packages (docs/development.md).
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev zlib1g-dev
                fonts-liberation fonts-dejavu-core)
CHECK_PACKAGES=(clang-format desktop-file-utils appstream)
# The drill as a screen reader hears it: a virtual X server with a window manager, D-Bus,
# the accessibility bus and its Python bindings.
SPEECH_PACKAGES=(xvfb openbox dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0)
BENCH_PACKAGES=(libbenchmark-dev)
STARTUP_PACKAGES=(xvfb libxcb1-dev) # the start-up benchmark: a virtual X server, watched over xcb
FUZZ_PACKAGES=(clang libclang-rt-dev)
# The cross build (packaging/windows/crossqt.sh installs what the Qt build needs itself), the
# icons, the installer, and for the tests Wine, a virtual X server and its tools.
WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev qt6-base-dev-tools
                  libz-mingw-w64-dev librsvg2-bin icoutils nsis fonts-liberation fonts-dejavu-core
                  python3)
WINDOWS_TEST_PACKAGES=(wine64 fonts-wine locales xvfb xdotool python3 clang-format)
# The web edition (packaging/web/webqt.sh installs what the Qt build needs itself): the
# fonts it ships, its icons, a static server; for its tests and benchmark Chromium, Firefox
# ESR (one check) and npm.
WEB_PACKAGES=(cmake ninja-build emscripten qt6-base-dev qt6-base-dev-tools fonts-liberation
              fonts-dejavu-core librsvg2-bin python3)
# npm comes with a node from elsewhere, which Debian's npm would not install beside.
WEB_TEST_PACKAGES=(chromium firefox-esr)
command -v npm >/dev/null || WEB_TEST_PACKAGES+=(npm)
case "${1:-run}" in
test) PACKAGES=("${BUILD_PACKAGES[@]}" "${CHECK_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
                "${SPEECH_PACKAGES[@]}") ;;
sanitize) PACKAGES=("${BUILD_PACKAGES[@]}" "${CHECK_PACKAGES[@]}") ;;
# Their scripts install what they need.
deb | deb-reproducible | web-reproducible) PACKAGES=() ;;
bench) PACKAGES=("${BUILD_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" "${STARTUP_PACKAGES[@]}") ;;
fuzz) PACKAGES=("${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}") ;;
windows) PACKAGES=("${WINDOWS_PACKAGES[@]}") ;;
windows-test) PACKAGES=("${WINDOWS_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}") ;;
web | web-serve) PACKAGES=("${WEB_PACKAGES[@]}") ;;
web-test | web-bench)
    PACKAGES=("${WEB_PACKAGES[@]}")
    [ -n "${MEMORKA_WEB_BUILD_ONLY:-}" ] || PACKAGES+=("${WEB_TEST_PACKAGES[@]}") ;;
*) PACKAGES=("${BUILD_PACKAGES[@]}") ;;
esac

. packaging/install-missing.sh

# The test of memorka-convert downloads Debian's kwordquiz package for its KVTML examples
# (apt-get download, no installation): apt must know the package, which a fresh machine's
# apt may not yet. Without it the test is skipped and says why.
know_test_data() {
    apt-cache show kwordquiz >/dev/null 2>&1 && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq || echo "apt-get update failed: the kwordquiz examples are skipped"
}

configure() {
    install_missing "${PACKAGES[@]}"
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" \
        -DMEMORKA_WERROR="$MEMORKA_WERROR" "$@"
}

configure_and_build() {
    configure "$@"
    cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}"
}

# Only the programs: starting them needs nothing else built.
build_programs() {
    configure
    cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}" --target trainer editor
}

# The programs find dictionaries in "slovnik" of their working folder.
prepare_work_folder() {
    mkdir -p "$WORK_DIR/slovnik"
    [ -e "$WORK_DIR/slovnik/lekce1.vcb" ] || cp sample/slovnik/lekce1.vcb "$WORK_DIR/slovnik/"
}

# The commands for another system (windows, web): each step says how long it took, as
# "SYSTEM: STEP took N s".
took() {
    echo "$took_system: $1 took $((SECONDS - step)) s"
    step=$SECONDS
}

# other_qt SYSTEM SCRIPT NAME: installs the command's packages, then sets qt_prefix to the
# prefix of the Qt for SYSTEM that SCRIPT prints, built once per machine and recipe (JOBS
# limits that build and, for the web, wasm-opt's threads), and says how long that took.
other_qt() {
    install_missing "${PACKAGES[@]}"
    took_system=$1
    step=$SECONDS
    qt_prefix=$("$2")
    took "$3 ($qt_prefix)"
}

# build_web COMMAND: the web edition into BUILD_DIR, its folder and its tar.gz, against the
# Qt for WebAssembly of this release (packaging/web/webqt.sh); for web-bench also the
# one-label page it is measured against.
build_web() {
    other_qt web packaging/web/webqt.sh "Qt for WebAssembly"
    export EMSDK=$qt_prefix/emsdk NODE_PATH=/usr/share/nodejs
    export BINARYEN_CORES=${JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
    # CMake keeps the toolchain file of a folder's first configure: a new Qt (another
    # recipe) starts the folder's configuration afresh.
    local toolchain=$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake
    if ! grep -qx "CMAKE_TOOLCHAIN_FILE:[A-Z]*=$toolchain" "$BUILD_DIR/CMakeCache.txt" 2>/dev/null; then
        rm -rf "$BUILD_DIR/CMakeCache.txt" "$BUILD_DIR/CMakeFiles"
    fi
    # Debian's Qt 6.8 source leaves the automatic inclusion of static plugins off; the
    # programs need their platform plugin linked in.
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
        -DQT_SKIP_AUTO_PLUGIN_INCLUSION=OFF -DMEMORKA_WERROR="$MEMORKA_WERROR" \
        -DBUILD_TESTING=OFF -DMEMORKA_BUILD_BENCHMARKS=OFF
    cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}"
    cmake --build "$BUILD_DIR" --target web_package
    took "the build"
    [ "$1" != web-bench ] || cmake --build "$BUILD_DIR" --target web_bench_page
}

case "${1:-run}" in
run)
    build_programs
    prepare_work_folder
    cd "$WORK_DIR" && exec ../trainer/trainer
    ;;
editor)
    build_programs
    prepare_work_folder
    cd "$WORK_DIR" && exec ../editor/editor
    ;;
test)
    # The benchmarks are built too, so that they keep compiling; they run with "bench".
    configure_and_build -DMEMORKA_BUILD_BENCHMARKS=ON
    know_test_data
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" --output-on-failure \
        --parallel "${JOBS:-$(nproc)}"
    ;;
build)
    configure_and_build
    ;;
bench)
    BUILD_TYPE=Release configure_and_build -DMEMORKA_BUILD_BENCHMARKS=ON
    # What the benchmarks print goes to a log too, from which bench/figures.sh writes
    # docs/performance-figures.md, missed targets included.
    log="$BUILD_DIR/bench.log"
    echo "Cores: $(nproc)" | tee "$log"
    failed=0
    for benchmark in bench_reader bench_trainer bench_editorsave bench_editorload bench_convert \
        bench_startup; do
        QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/$benchmark" --benchmark_color=false 2>&1 \
            | tee -a "$log" || failed=1
    done
    bench/figures.sh "$log" >"$log.md" && mv "$log.md" docs/performance-figures.md
    echo "Figures: docs/performance-figures.md"
    exit $failed
    ;;
sanitize)
    configure_and_build -DMEMORKA_SANITIZE=ON -DMEMORKA_BUILD_BENCHMARKS=OFF
    know_test_data
    # Any report ends the test that made it, which fails.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" --output-on-failure \
        --parallel "${JOBS:-$(nproc)}"
    ;;
fuzz)
    CC=clang CXX=clang++ configure -DMEMORKA_FUZZ=ON -DBUILD_TESTING=OFF \
        -DMEMORKA_BUILD_BENCHMARKS=OFF
    cmake --build "$BUILD_DIR" --target fuzz_dictionary fuzz_convert
    # New inputs go to a scratch corpus; the seeds in fuzz/ stay as they are. Each target
    # runs for FUZZ_SECONDS.
    corpus=$(mktemp -d)
    trap 'rm -rf "$corpus"' EXIT
    for target in dictionary:corpus convert:corpus-convert; do
        mkdir -p "$corpus/${target%%:*}"
        "$BUILD_DIR/fuzz/fuzz_${target%%:*}" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 \
            -max_len=16384 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$BUILD_DIR/${target%%:*}-" "$corpus/${target%%:*}" "fuzz/${target#*:}"
    done
    ;;
windows | windows-test)
    other_qt windows packaging/windows/crossqt.sh "Qt for Windows"
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/packaging/windows/mingw-w64-x86_64.cmake" \
        -DMEMORKA_CROSS_QT="$qt_prefix" -DMEMORKA_WERROR="$MEMORKA_WERROR" \
        -DMEMORKA_BUILD_BENCHMARKS=OFF -DBUILD_TESTING="$([ "$1" = windows ] && echo OFF || echo ON)"
    cmake --build "$BUILD_DIR" --parallel "${JOBS:-$(nproc)}"
    took "the build"
    cmake --build "$BUILD_DIR" --target windows_packages
    took "the zip and the installer"
    if [ "$1" = windows-test ]; then
        # The packages are tried even when a test fails; either fails the command.
        failed=0
        WINEPREFIX="$PWD/$BUILD_DIR/wineprefix" ctest --test-dir "$BUILD_DIR" \
            --output-on-failure --parallel "${JOBS:-$(nproc)}" || failed=1
        took "the test suite under Wine"
        packaging/windows/tests/check.sh "$BUILD_DIR" || failed=1
        took "the packages under Wine"
        exit $failed
    fi
    ;;
web | web-serve | web-test | web-bench)
    if [ "${MEMORKA_WEB_ROOT:-}" != none ] \
        && [ "$(. /etc/os-release && echo "${VERSION_CODENAME:-}")" != trixie ]; then
        # The web edition is Debian 13's Qt and emscripten's: elsewhere they build it in a
        # Debian 13 root, kept between runs (MEMORKA_WEB_ROOT=none builds with this
        # release's own, docs/web.md).
        # Here only what serves and tests it.
        took_system=web
        step=$SECONDS
        case $1 in
        web-serve) install_missing python3 ;;
        web-test | web-bench) install_missing python3 "${WEB_TEST_PACKAGES[@]}" ;;
        esac
        packaging/web/trixie-root.sh "$1" "${WEB_PACKAGES[@]}"
        took "the build in the Debian 13 root"
    else
        build_web "$1"
    fi
    [ -z "${MEMORKA_WEB_BUILD_ONLY:-}" ] || exit 0
    web_folder=$(ls -d "$BUILD_DIR"/memorka-*-web)
    # A teacher's lessons beside the pages (docs/web.md).
    if [ -n "${MEMORKA_WEB_DICTIONARIES:-}" ]; then
        packaging/web/lessons.sh "$MEMORKA_WEB_DICTIONARIES" "$web_folder"
    fi
    ls -l "$web_folder"/*.wasm "$web_folder.tar.gz"
    case "$1" in
    web-serve)
        echo "Serving $web_folder on http://127.0.0.1:${PORT:-8080}/ (Ctrl-C ends)"
        exec python3 tests/web/serve.py "$web_folder" "${PORT:-8080}"
        ;;
    web-test)
        tests/web/run.sh "$web_folder" test
        ;;
    web-bench)
        MEMORKA_WEB_LABEL_FOLDER="$PWD/$BUILD_DIR/bench-label" tests/web/run.sh "$web_folder" bench
        ;;
    esac
    ;;
web-reproducible)
    exec packaging/web/reproducible.sh "$BUILD_DIR"
    ;;
deb)
    exec packaging/debian-package.sh "$BUILD_DIR"
    ;;
deb-reproducible)
    exec packaging/debian-package.sh "$BUILD_DIR" reproducible
    ;;
*)
    # The usage: the comment at the top of this file.
    awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$0" >&2
    exit 2
    ;;
esac
