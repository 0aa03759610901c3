# Makes the portable zip and the installer of the Windows version (target windows_packages):
# the build installed into a clean STAGE folder (stripped), STAGE as ZIP, and the NSIS
# installer SETUP from NSI, with lists of the staged files for its install and uninstall.
# Both come out byte for byte the same from every build of the same source (docs/windows.md).
foreach(variable BUILD_DIR STAGE ZIP NSI SETUP PYTHON3 CHANGELOG)
    if(NOT ${variable})
        message(FATAL_ERROR "package.cmake needs ${variable}")
    endif()
endforeach()

# The release's time, which the stripped programs and libraries carry in their headers
# (Debian's binutils take SOURCE_DATE_EPOCH for it) and the zip and the installer as the
# files' time: the same on every build of the same source.
execute_process(COMMAND ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/zipstage.py --release-time ${CHANGELOG}
                OUTPUT_VARIABLE release_time OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
if(status)
    message(FATAL_ERROR "No release time from ${CHANGELOG}")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${release_time})

file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE} --strip
                RESULT_VARIABLE status)
if(status)
    message(FATAL_ERROR "Installing into ${STAGE} failed")
endif()

# The staged files get the release's time and fixed rights, the zip sorted entries.
execute_process(COMMAND ${PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/zipstage.py ${STAGE} ${ZIP}
                RESULT_VARIABLE status)
if(status)
    message(FATAL_ERROR "Making ${ZIP} failed")
endif()
file(SIZE ${ZIP} size)
message(STATUS "Made ${ZIP} (${size} bytes)")

if(NOT MAKENSIS)
    message(FATAL_ERROR "makensis not found (Debian's nsis package)")
endif()
# What the installer puts in place, and so what its uninstaller removes: these files and
# no other, so that nothing else in the folder (nor the user's data folder) is touched.
file(GLOB_RECURSE files RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
set(install "")
set(uninstall "")
set(folders "")
set(last_folder "-")
foreach(file IN LISTS files)
    get_filename_component(folder "${file}" DIRECTORY)
    string(REPLACE "/" "\\" windows_file "${file}")
    string(REPLACE "/" "\\" windows_folder "${folder}")
    if(NOT folder STREQUAL last_folder)
        if(folder)
            string(APPEND install "SetOutPath \"$INSTDIR\\${windows_folder}\"\n")
        else()
            string(APPEND install "SetOutPath \"$INSTDIR\"\n")
        endif()
        set(last_folder "${folder}")
        if(folder)
            list(APPEND folders "${windows_folder}")
        endif()
    endif()
    string(APPEND install "File \"${STAGE}/${file}\"\n")
    string(APPEND uninstall "Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()
list(REMOVE_DUPLICATES folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
    string(APPEND uninstall "RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
get_filename_component(nsi_dir ${NSI} DIRECTORY)
file(WRITE ${nsi_dir}/install-files.nsh "${install}")
file(WRITE ${nsi_dir}/uninstall-files.nsh "${uninstall}")

file(REMOVE ${SETUP})
execute_process(COMMAND ${MAKENSIS} -V2 -WX -INPUTCHARSET UTF8 -DOUTFILE=${SETUP}
                        -DSTAGE=${STAGE} ${NSI}
                RESULT_VARIABLE status)
if(status)
    message(FATAL_ERROR "makensis failed")
endif()
file(SIZE ${SETUP} size)
message(STATUS "Made ${SETUP} (${size} bytes)")
