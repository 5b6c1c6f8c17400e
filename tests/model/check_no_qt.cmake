# SPDX-License-Identifier: GPL-3.0-or-later
# The model must build and run without Qt: no Qt header directory on the compile lines of its
# sources, and no Qt library in what its test executable loads.
# Usage: cmake -DCOMPILE_COMMANDS=... -DEXECUTABLE=... -DSOURCE_DIR=... -P check_no_qt.cmake
file(READ "${COMPILE_COMMANDS}" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(checked 0)
foreach(i RANGE ${last})
    string(JSON file GET "${commands}" ${i} file)
    string(JSON command GET "${commands}" ${i} command)
    # Compared as a path, not a pattern: the checkout's own path may hold "+" or brackets.
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
    if(relative MATCHES "^(model/|resources/|platform/[^/]+\\.cpp$)")
        math(EXPR checked "${checked} + 1")
        if(command MATCHES "[Qq]t6")
            message(FATAL_ERROR "Qt on the compile line of ${file}")
        endif()
    endif()
endforeach()
if(checked EQUAL 0)
    message(FATAL_ERROR "no model sources found in ${COMPILE_COMMANDS}")
endif()

execute_process(COMMAND ldd "${EXECUTABLE}" OUTPUT_VARIABLE libraries RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd failed on ${EXECUTABLE}")
endif()
if(libraries MATCHES "libQt")
    message(FATAL_ERROR "${EXECUTABLE} loads Qt:\n${libraries}")
endif()
message(STATUS "${checked} model sources and their test built without Qt")
