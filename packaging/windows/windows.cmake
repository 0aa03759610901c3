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

# A Czech locale for the tests that need Windows' Czech code page (1250) under Wine, which
# takes it from the locale it is started in: made into the build folder (LOCPATH), so that
# the machine's own locales stay as they are.
find_program(LOCALEDEF localedef)
set(MEMORKA_CZECH_LOCALE "")
if(LOCALEDEF)
    set(czech_locales ${CMAKE_BINARY_DIR}/locale)
    if(NOT EXISTS ${czech_locales}/cs_CZ.UTF-8)
        file(MAKE_DIRECTORY ${czech_locales})
        execute_process(COMMAND ${LOCALEDEF} -i cs_CZ -f UTF-8 ${czech_locales}/cs_CZ.UTF-8
                        RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
    endif()
    if(EXISTS ${czech_locales}/cs_CZ.UTF-8)
        set(MEMORKA_CZECH_LOCALE "LOCPATH=${czech_locales};LANG=cs_CZ.UTF-8;LC_ALL=cs_CZ.UTF-8")
    endif()
endif()
if(NOT MEMORKA_CZECH_LOCALE)
    message(STATUS "No Czech locale (localedef, Debian's locales): Wine runs in its default")
endif()
