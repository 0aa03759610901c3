#!/usr/bin/env bash
# Sets up, builds and runs Memorka on Debian 12. Installs the Debian packages that are
# missing (with apt-get as root, with sudo otherwise), configures with CMake and builds.
#
#   ./build.sh run      build and start the trainer on the bundled sample dictionary
#   ./build.sh editor   build and start the dictionary editor in the same working folder
#   ./build.sh test     build and run the whole test suite (headless)
#   ./build.sh build    only build
#   ./build.sh bench    build in Release (build-release) and run the benchmarks, each judged
#                       against its targets ("ratio ... PASS/FAIL"); fails if one is missed
#   ./build.sh sanitize build with AddressSanitizer and UBSan (build-asan) and run the tests
#   ./build.sh fuzz     build the dictionary fuzzer with clang (build-fuzz) and run it for
#                       FUZZ_SECONDS (default 60); fails on any finding
#
# BUILD_DIR (default: build, or the folder named above) picks the build folder.
set -euo pipefail
cd "$(dirname "$0")"

case "${1:-run}" in
bench) BUILD_DIR=${BUILD_DIR:-build-release} ;;
sanitize) BUILD_DIR=${BUILD_DIR:-build-asan} ;;
fuzz) BUILD_DIR=${BUILD_DIR:-build-fuzz} ;;
*) BUILD_DIR=${BUILD_DIR:-build} ;;
esac
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
WORK_DIR="$BUILD_DIR/work"
PACKAGES=(cmake ninja-build g++ qt6-base-dev qt6-base-dev-tools libgl-dev
          fonts-liberation fonts-dejavu-core clang-format
          desktop-file-utils appstream dpkg-dev file libbenchmark-dev)

install_missing() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    install_missing "${PACKAGES[@]}"
    cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "$@"
    cmake --build "$BUILD_DIR" --parallel
}

# The programs find dictionaries in "slovnik" of their working folder.
prepare_work_folder() {
    mkdir -p "$WORK_DIR/slovnik"
    [ -e "$WORK_DIR/slovnik/lekce1.vcb" ] || cp sample/slovnik/lekce1.vcb "$WORK_DIR/slovnik/"
}

case "${1:-run}" in
run)
    configure_and_build
    prepare_work_folder
    cd "$WORK_DIR" && exec ../trainer/trainer
    ;;
editor)
    configure_and_build
    prepare_work_folder
    cd "$WORK_DIR" && exec ../editor/editor
    ;;
test)
    configure_and_build
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" --output-on-failure \
        --parallel "$(nproc)"
    ;;
build)
    configure_and_build
    ;;
bench)
    # The start-up benchmark runs the programs on a virtual X server and watches it over xcb.
    install_missing xvfb libxcb1-dev
    BUILD_TYPE=Release configure_and_build -DMEMORKA_BUILD_BENCHMARKS=ON
    echo "Cores: $(nproc)"
    failed=0
    for benchmark in bench_reader bench_trainer bench_editorsave bench_editorload bench_startup; do
        QT_QPA_PLATFORM=offscreen "$BUILD_DIR/bench/$benchmark" --benchmark_color=false \
            || failed=1
    done
    exit $failed
    ;;
sanitize)
    configure_and_build -DMEMORKA_SANITIZE=ON -DMEMORKA_BUILD_BENCHMARKS=OFF
    # Any report ends the test that made it, which fails.
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        QT_QPA_PLATFORM=offscreen ctest --test-dir "$BUILD_DIR" --output-on-failure \
        --parallel "$(nproc)"
    ;;
fuzz)
    install_missing "${PACKAGES[@]}" clang libclang-rt-dev
    CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMEMORKA_FUZZ=ON -DBUILD_TESTING=OFF -DMEMORKA_BUILD_BENCHMARKS=OFF
    cmake --build "$BUILD_DIR" --target fuzz_dictionary
    # New inputs go to a scratch corpus; the seeds in fuzz/corpus stay as they are.
    corpus=$(mktemp -d)
    trap 'rm -rf "$corpus"' EXIT
    "$BUILD_DIR/fuzz/fuzz_dictionary" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 \
        -max_len=16384 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$BUILD_DIR/" \
        "$corpus" fuzz/corpus
    ;;
*)
    sed -n '2,15p' "$0" >&2
    exit 2
    ;;
esac
