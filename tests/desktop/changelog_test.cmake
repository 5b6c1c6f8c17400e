# SPDX-License-Identifier: GPL-3.0-or-later
# The release dates read from the changelog: each entry's closing line gives its date as written
# (YYYY-MM-DD) and, for the newest, its time in seconds since 1970 in UTC, which GNU date works
# out from the same line. One changelog per row: every month of the year, a leap day, and
# offsets from UTC that move the time across midnight and the year's end.
# usage: cmake -DMODULE=<cmake/Changelog.cmake> -DWORK_DIR=<folder> -P changelog_test.cmake
include("${MODULE}")
find_program(DATE date REQUIRED)
file(MAKE_DIRECTORY "${WORK_DIR}")
set(changelog "${WORK_DIR}/changelog.in")

function(check what actual expected)
    if(NOT "${actual}" STREQUAL "${expected}")
        message(SEND_ERROR "${what}: ${actual}, not ${expected}")
    endif()
endfunction()

function(epoch_of out when)
    execute_process(COMMAND "${DATE}" -u -d "${when}" +%s
        OUTPUT_VARIABLE seconds OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${seconds}" PARENT_SCOPE)
endfunction()

# The closing line's date and the date the entry is for.
set(rows
    "Thu, 01 Jan 2026 00:00:00 +0000=2026-01-01"
    "Sun, 15 Feb 2026 12:30:45 +0000=2026-02-15"
    "Thu, 29 Feb 2024 23:59:59 +0000=2024-02-29"
    "Sun, 01 Mar 2026 08:00:00 +0100=2026-03-01"
    "Thu, 30 Apr 2026 10:00:00 +0000=2026-04-30"
    "Sun, 31 May 2026 10:00:00 +0000=2026-05-31"
    "Mon, 01 Jun 2026 10:00:00 +0000=2026-06-01"
    "Fri, 31 Jul 2026 10:00:00 +0000=2026-07-31"
    "Mon, 03 Aug 2026 10:00:00 +0000=2026-08-03"
    "Wed, 09 Sep 2026 09:09:09 +0000=2026-09-09"
    "Sat, 10 Oct 2026 10:10:10 +0000=2026-10-10"
    "Wed, 11 Nov 2026 11:11:11 +0000=2026-11-11"
    "Tue, 22 Dec 2026 08:00:00 +0000=2026-12-22"
    "Fri, 01 Jan 2027 01:00:00 +0200=2027-01-01"
    "Thu, 31 Dec 2026 20:00:00 -0530=2026-12-31")
foreach(row IN LISTS rows)
    string(REPLACE "=" ";" row "${row}")
    list(GET row 0 when)
    list(GET row 1 date)
    file(WRITE "${changelog}" "periodni-sustav (2.0.1) unstable; urgency=medium\n\n"
        "  * A release.\n\n -- Periodni developers <dev@periodni.invalid>  ${when}\n")
    periodni_read_changelog("${changelog}")
    epoch_of(seconds "${when}")
    check("${when}: date" "${PERIODNI_RELEASE_DATE}" "${date}")
    check("${when}: seconds" "${PERIODNI_RELEASE_EPOCH}" "${seconds}")
    check("${when}: version" "${PERIODNI_VERSION}" "2.0.1")
endforeach()

# Two entries, the newest first: the project's version and time are the newest entry's, and
# every release is listed in order.
file(WRITE "${changelog}"
    "periodni-sustav (1.1.0) unstable; urgency=medium\n\n  * Second.\n\n"
    " -- Periodni developers <dev@periodni.invalid>  Mon, 05 Oct 2026 09:00:00 +0000\n\n"
    "periodni-sustav (1.0.0) unstable; urgency=medium\n\n  * First.\n\n"
    " -- Periodni developers <dev@periodni.invalid>  Sat, 04 Jul 2026 09:00:00 +0000\n")
periodni_read_changelog("${changelog}")
epoch_of(seconds "Mon, 05 Oct 2026 09:00:00 +0000")
check("two entries: version" "${PERIODNI_VERSION}" "1.1.0")
check("two entries: date" "${PERIODNI_RELEASE_DATE}" "2026-10-05")
check("two entries: seconds" "${PERIODNI_RELEASE_EPOCH}" "${seconds}")
check("two entries: releases" "${PERIODNI_RELEASES}" "1.1.0;2026-10-05;1.0.0;2026-07-04")
