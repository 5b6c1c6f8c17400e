# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening Debian builds its packages with, for GCC and Clang on Linux and the other ELF
# systems: stack protector and stack clash protection, control-flow protection where the
# processor has it, format-string checks, read-only relocations with immediate binding, a
# position-independent executable, and _FORTIFY_SOURCE in the optimised build types.
#
# The flags go in front of CMAKE_CXX_FLAGS and the linker flags, which CMake fills from the
# CXXFLAGS and LDFLAGS of the environment, so what the environment asks for comes later on the
# command line and wins.
if(NOT (UNIX AND NOT APPLE AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang"))
    return()
endif()

include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckPIESupported)

# Position-independent code and -pie at link time, for every executable.
check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

set(periodni_hardening -fstack-protector-strong -Wformat -Werror=format-security)
# Each only where the compiler has it for this processor (-fcf-protection on x86, branch
# protection on 64-bit Arm).
foreach(flag -fstack-clash-protection -fcf-protection -mbranch-protection=standard)
    string(MAKE_C_IDENTIFIER "PERIODNI_HAVE${flag}" have_flag)
    check_cxx_compiler_flag(${flag} ${have_flag})
    if(${have_flag})
        list(APPEND periodni_hardening ${flag})
    endif()
endforeach()
list(JOIN periodni_hardening " " periodni_hardening)
string(PREPEND CMAKE_CXX_FLAGS "${periodni_hardening} ")
foreach(kind EXE SHARED MODULE)
    string(PREPEND CMAKE_${kind}_LINKER_FLAGS "-Wl,-z,relro -Wl,-z,now ")
endforeach()

# _FORTIFY_SOURCE checks buffer sizes the optimiser has worked out, so it needs optimisation
# (the C library warns without it) and stays out of the Debug build. The sanitizer build goes
# without: AddressSanitizer checks those calls itself, more closely. Where the environment or
# the compiler already sets a level, that level stays.
set(CMAKE_REQUIRED_FLAGS "-O2")
check_cxx_source_compiles("
#ifdef _FORTIFY_SOURCE
#error the compiler sets _FORTIFY_SOURCE itself
#endif
int main() { return 0; }" PERIODNI_COMPILER_LEAVES_FORTIFY_UNSET)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT PERIODNI_SANITIZE AND PERIODNI_COMPILER_LEAVES_FORTIFY_UNSET
        AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
endif()

# For the tests: the hardening is on, and fortification too in this build type.
set(PERIODNI_HARDENED ON)
if(NOT PERIODNI_SANITIZE AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
    set(PERIODNI_FORTIFIED ON)
else()
    set(PERIODNI_FORTIFIED OFF)
endif()
