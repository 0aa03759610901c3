# Included by the top-level CMakeLists.txt when building for Windows, once Qt is found:
# where the programs' libraries are, and Wine as the emulator that runs the programs and
# tests built here (CTest runs them through it).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
                OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(gcc_runtime_dir "${libgcc}" DIRECTORY)
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT qt_core_dll)
    get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(qt_bin_dir "${qt_core_dll}" DIRECTORY)
get_filename_component(MEMORKA_QT_PLUGIN_DIR "${qt_bin_dir}/../plugins" ABSOLUTE)
# Colon-separated, as deploy.sh and wine-run.sh take them.
# mingw-w64's own libraries (libwinpthread-1.dll) are in lib of its root.
set(MEMORKA_DLL_DIRS "${qt_bin_dir}:${gcc_runtime_dir}:/usr/${MEMORKA_MINGW_TRIPLET}/lib")

# Qt's offscreen platform on Windows reads the fonts of one folder: the Liberation and
# DejaVu fonts of the build machine, copied into the build folder.
set(MEMORKA_TEST_FONTS ${CMAKE_BINARY_DIR}/fonts)
file(GLOB test_fonts /usr/share/fonts/truetype/liberation/*.ttf
     /usr/share/fonts/truetype/liberation2/*.ttf /usr/share/fonts/truetype/dejavu/*.ttf)
file(COPY ${test_fonts} DESTINATION ${MEMORKA_TEST_FONTS})

if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh
        --path "${MEMORKA_DLL_DIRS}" --fonts ${MEMORKA_TEST_FONTS})
endif()
