# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows with Debian's MinGW-w64 (the posix-threads variant, which
# has std::thread and std::mutex). Used for Qt itself and for the program
# (scripts/build-windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PERIODNI_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PERIODNI_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PERIODNI_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${PERIODNI_MINGW_TRIPLET}-windres)

# Libraries and headers come from the MinGW tree (and from the Windows Qt given in
# CMAKE_PREFIX_PATH); programs run on the build machine come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${PERIODNI_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
    list(APPEND CMAKE_FIND_ROOT_PATH "${prefix}")
endforeach()

# The host's pkg-config files describe Linux libraries: never let them into a Windows build.
set(ENV{PKG_CONFIG_LIBDIR} "/usr/${PERIODNI_MINGW_TRIPLET}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Test programs (and GoogleTest's test listing) run under Wine, each in the build folder's own
# Wine prefix (tests/wine/wine-run.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tests/wine/wine-run.sh")
# List the GoogleTest cases when CTest runs, not at build time, so building needs no Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
