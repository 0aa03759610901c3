# CMake toolchain for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix).
# The posix flavour gives std::thread and std::mutex, which Qt needs.
#
# MEMORKA_CROSS_QT (cache or environment): the prefix of a Qt built for this target
# (packaging/windows/crossqt.sh prints it); its packages are looked for there.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MEMORKA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MEMORKA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MEMORKA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${MEMORKA_MINGW_TRIPLET}-windres)

if(NOT MEMORKA_CROSS_QT AND DEFINED ENV{MEMORKA_CROSS_QT})
    set(MEMORKA_CROSS_QT "$ENV{MEMORKA_CROSS_QT}")
endif()
# Try-compile projects see the same toolchain.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MEMORKA_CROSS_QT)

set(CMAKE_FIND_ROOT_PATH /usr/${MEMORKA_MINGW_TRIPLET})
if(MEMORKA_CROSS_QT)
    list(APPEND CMAKE_FIND_ROOT_PATH "${MEMORKA_CROSS_QT}")
    list(APPEND CMAKE_PREFIX_PATH "${MEMORKA_CROSS_QT}")
endif()
# Programs (moc, uic, the compilers) come from the build machine; libraries, headers and
# CMake packages only from the target's roots.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Qt's build tools (moc, rcc, uic) are Debian's own Qt of the build machine.
if(NOT DEFINED QT_HOST_PATH)
    set(QT_HOST_PATH /usr)
endif()
if(NOT DEFINED QT_HOST_PATH_CMAKE_DIR)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QT_HOST_PATH QT_HOST_PATH_CMAKE_DIR)

# The same source gives the same bytes (Qt's libraries, built with this file, and the
# programs): no link time in the PE headers, and no build folder in the binaries' file
# names (__FILE__ in Qt's warnings): the source folder is left out of them and the build
# folder named "build", which wins where it lies inside the source folder, being given last.
# Set, not appended: CMake reads this file more than once.
set(memorka_prefix_maps
    "-ffile-prefix-map=${CMAKE_SOURCE_DIR}/= -ffile-prefix-map=${CMAKE_BINARY_DIR}/=build/")
set(CMAKE_C_FLAGS_INIT "${memorka_prefix_maps}")
set(CMAKE_CXX_FLAGS_INIT "${memorka_prefix_maps}")
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
endforeach()
