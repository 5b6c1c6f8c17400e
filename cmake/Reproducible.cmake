# SPDX-License-Identifier: GPL-3.0-or-later
# The same sources give the same program and the same package, whichever folders they are built
# in and whenever.
#
# PERIODNI_SOURCE_DATE_EPOCH: the time given to every file of the package. SOURCE_DATE_EPOCH
# from the environment where it is set, as Debian's build tools set it, otherwise the date of
# the latest changelog entry (PERIODNI_RELEASE_EPOCH, cmake/Changelog.cmake).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(PERIODNI_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    set(PERIODNI_SOURCE_DATE_EPOCH "${PERIODNI_RELEASE_EPOCH}")
endif()

# The meta-object compiler's output includes each header by its name, found through the
# target's include folders, rather than by a path relative to the build folder, which would
# differ from one build folder to the next.
set(CMAKE_AUTOMOC_PATH_PREFIX ON)

# The build folders' names stay out of the program: debug information and __FILE__ name files
# relative to the source and build folders. Only in the build types that ship; in Debug the
# debugger finds the sources by their full names.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    include(CheckCXXCompilerFlag)
    check_cxx_compiler_flag(-ffile-prefix-map=a=b PERIODNI_HAVE_FILE_PREFIX_MAP)
    if(PERIODNI_HAVE_FILE_PREFIX_MAP)
        # The compiler takes the last matching option, so the build folder, which may lie
        # inside the source folder, comes second.
        add_compile_options(
            "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
            "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=build>")
    endif()
endif()
