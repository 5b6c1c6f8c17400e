# SPDX-License-Identifier: GPL-3.0-or-later
# CPack runs this after installing into its staging folder, before it packs (the files are
# signed after stripping, which would break a signature), and again after packing for the
# installer itself (packaging/windows/sign.sh signs only when a certificate is configured).
# Every program and library the packages carry is signed: publisher rules (WDAC, Smart App
# Control) judge each file that is loaded, not only the program.
if(DEFINED CPACK_PACKAGE_FILES)
    set(files "")
    foreach(file IN LISTS CPACK_PACKAGE_FILES)
        if(file MATCHES "\\.exe$")
            list(APPEND files "${file}")
        endif()
    endforeach()
else()
    file(GLOB_RECURSE files "${CPACK_TEMPORARY_DIRECTORY}/*.exe" "${CPACK_TEMPORARY_DIRECTORY}/*.dll")
endif()
if(files)
    execute_process(COMMAND "${CPACK_PERIODNI_SIGN}" ${files} COMMAND_ERROR_IS_FATAL ANY)
endif()
