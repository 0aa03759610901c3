# Included by the top-level CMakeLists.txt when building for the browser (emscripten), once
# Qt is found. Qt for WebAssembly is built without exceptions; the programs end a handler
# that fails with one (Widgets::runGuarded), so they are compiled with them, and catching
# them is switched on again after Qt's own -sDISABLE_EXCEPTION_CATCHING=1 (see
# packaging/web/CMakeLists.txt).
if(BUILD_TESTING OR MEMORKA_BUILD_BENCHMARKS)
    message(FATAL_ERROR "The web edition builds the programs only: BUILD_TESTING and "
                        "MEMORKA_BUILD_BENCHMARKS must be OFF (the browser suite is tests/web)")
endif()
add_compile_options(-fexceptions)
