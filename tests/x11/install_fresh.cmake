# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into an empty prefix: whatever an earlier install left there goes first,
# so that the tests of the installed files see exactly what this build installs.
# usage: cmake -DBUILD_DIR=<build folder> -DPREFIX=<prefix> -P install_fresh.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
    COMMAND_ERROR_IS_FATAL ANY)
