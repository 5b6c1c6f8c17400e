# SPDX-License-Identifier: GPL-3.0-or-later
# The program file's resources, read back with windres: every one of them Croatian (1050), the
# version details naming the version, the developers and the licence, and an application
# manifest for Windows 10 and 11 with per-monitor DPI awareness (version 2).
#
#   cmake -DWINDRES=<windres> -DPROGRAM=<periodni-sustav.exe> -DVERSION=<x.y.z> -P resources_test.cmake
set(failures 0)
function(expect what) # expect(<what> <if() condition...>)
    if(${ARGN})
        message("ok   ${what}")
    else()
        message("FAIL ${what}")
        math(EXPR count "${failures} + 1")
        set(failures ${count} PARENT_SCOPE)
    endif()
endfunction()
# Whether `text` holds `pattern` (a regular expression).
function(holds out text pattern)
    string(REGEX MATCH "${pattern}" found "${text}")
    if(found STREQUAL "")
        set(${out} FALSE PARENT_SCOPE)
    else()
        set(${out} TRUE PARENT_SCOPE)
    endif()
endfunction()

execute_process(COMMAND "${WINDRES}" -i "${PROGRAM}" -O rc OUTPUT_VARIABLE rc
    COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "LANGUAGE [0-9]+, [0-9]+" languages "${rc}")
list(REMOVE_DUPLICATES languages)
expect("every resource is Croatian, 1050 (${languages})" "${languages}" STREQUAL "LANGUAGE 26, 1")
foreach(type RT_ICON RT_GROUP_ICON VERSIONINFO RT_MANIFEST)
    holds(found "${rc}" "[0-9]+ ([0-9]+ /\\* )?${type}")
    expect("a ${type} resource" found)
endforeach()
holds(found "${rc}" "BLOCK \"041A04B0\"")
expect("the version details are Croatian, in Unicode" found)
set(values
    FileVersion "\"${VERSION}\"" ProductVersion "\"${VERSION}\"" CompanyName "\"[^\"]+\""
    LegalCopyright "L?\"[^\"]*[0-9][0-9][0-9][0-9] [^\"]*GPL")
while(values)
    list(POP_FRONT values name pattern)
    holds(found "${rc}" "VALUE \"${name}\", ${pattern}")
    expect("the version details hold ${name}" found)
endwhile()

execute_process(COMMAND "${WINDRES}" -i "${PROGRAM}" -O res -o "${CMAKE_CURRENT_BINARY_DIR}/program.res"
    COMMAND_ERROR_IS_FATAL ANY)
file(STRINGS "${CMAKE_CURRENT_BINARY_DIR}/program.res" manifest REGEX "supportedOS|dpiAware")
holds(found "${manifest}" "supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"")
expect("the manifest names Windows 10 and 11 as supported" found)
holds(found "${manifest}" ">PerMonitorV2</dpiAwareness>")
expect("the manifest asks for per-monitor DPI awareness, version 2" found)

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} checks failed")
endif()
