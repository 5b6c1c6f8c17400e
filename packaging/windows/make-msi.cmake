# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the MSI of an installed Windows tree with wixl (Debian's msitools):
#
#   cmake -DSETTINGS=<build>/msi-settings.cmake -DSTAGE=<installed tree> -DOUTPUT=<file.msi>
#         -DVERSION=<x.y.z> -P make-msi.cmake
#
# (the settings name the manufacturer, the homepage, the icon and wixl; each may be given with -D
# instead.)
#
# The upgrade code names the program across all its versions and never changes. The product code
# and every component's GUID are derived from it (name-based UUIDs), so the same version always
# has the same product code (the detection rule of a deployment tool) and each file keeps its
# component from one version to the next.
cmake_minimum_required(VERSION 3.25)
set(UPGRADE_CODE 5D4C516E-E649-4BF3-B1C9-ED550FC25A93)

if(DEFINED SETTINGS)
    include("${SETTINGS}")
endif()
foreach(variable STAGE OUTPUT VERSION MANUFACTURER ICON WIXL)
    if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
        message(FATAL_ERROR "make-msi.cmake needs -D${variable}=...")
    endif()
endforeach()
string(UUID PRODUCT_CODE NAMESPACE ${UPGRADE_CODE} NAME "product ${VERSION}" TYPE SHA1 UPPER)
string(UUID REMEMBER_GUID NAMESPACE ${UPGRADE_CODE} NAME "registry InstallDir" TYPE SHA1 UPPER)

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/XmlEscape.cmake)
function(identifier out kind path)
    string(MD5 digest "${path}")
    set(${out} "${kind}_${digest}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE entries RELATIVE "${STAGE}" LIST_DIRECTORIES true "${STAGE}/*")
list(SORT entries)
set(directories "")
set(files "")
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${STAGE}/${entry}")
        list(APPEND directories "${entry}")
    else()
        list(APPEND files "${entry}")
    endif()
endforeach()
if(NOT "bin/periodni-sustav.exe" IN_LIST files)
    message(FATAL_ERROR "No bin/periodni-sustav.exe in ${STAGE}")
endif()

get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
set(COMPONENT_REFS "")
# The files of one folder, then its subfolders, each as a Directory element.
function(emit_folder out folder indent)
    set(xml "")
    foreach(file IN LISTS files)
        get_filename_component(parent "${file}" DIRECTORY)
        if(NOT parent STREQUAL folder)
            continue()
        endif()
        identifier(component c "${file}")
        identifier(file_id f "${file}")
        string(UUID guid NAMESPACE ${UPGRADE_CODE} NAME "file ${file}" TYPE SHA1 UPPER)
        # wixl takes sources relative to the .wxs file.
        file(RELATIVE_PATH source "${output_dir}" "${STAGE}/${file}")
        periodni_xml_escape(source "${source}")
        string(APPEND xml "${indent}<Component Id=\"${component}\" Guid=\"${guid}\" Win64=\"yes\">\n")
        if(file STREQUAL "bin/periodni-sustav.exe")
            # The Start-menu entry of all users, with the program's icon. Its target is the file
            # itself (not advertised: starting it never asks Windows Installer to check the
            # installation first).
            identifier(bin_id d "bin")
            string(APPEND xml
                "${indent}  <File Id=\"${file_id}\" Source=\"${source}\" KeyPath=\"yes\">\n"
                "${indent}    <Shortcut Id=\"StartMenuEntry\" Directory=\"ProgramMenuFolder\" "
                "Name=\"Periodni sustav elemenata\" "
                "Description=\"Interaktivni periodni sustav elemenata\" "
                "Target=\"[#${file_id}]\" WorkingDirectory=\"${bin_id}\" Icon=\"program.ico\"/>\n"
                "${indent}  </File>\n")
        else()
            string(APPEND xml
                "${indent}  <File Id=\"${file_id}\" Source=\"${source}\" KeyPath=\"yes\"/>\n")
        endif()
        string(APPEND xml "${indent}</Component>\n")
        set_property(GLOBAL APPEND_STRING PROPERTY periodni_component_refs
            "      <ComponentRef Id=\"${component}\"/>\n")
    endforeach()
    foreach(directory IN LISTS directories)
        get_filename_component(parent "${directory}" DIRECTORY)
        if(NOT parent STREQUAL folder)
            continue()
        endif()
        identifier(directory_id d "${directory}")
        get_filename_component(name "${directory}" NAME)
        periodni_xml_escape(name "${name}")
        emit_folder(inner "${directory}" "${indent}  ")
        string(APPEND xml "${indent}<Directory Id=\"${directory_id}\" Name=\"${name}\">\n"
            "${inner}${indent}</Directory>\n")
    endforeach()
    set(${out} "${xml}" PARENT_SCOPE)
endfunction()
emit_folder(FILES "" "          ")
get_property(COMPONENT_REFS GLOBAL PROPERTY periodni_component_refs)

set(ARP_OPTIONAL "")
if(DEFINED HOMEPAGE AND NOT HOMEPAGE STREQUAL "")
    periodni_xml_escape(homepage "${HOMEPAGE}")
    set(ARP_OPTIONAL "    <Property Id=\"ARPURLINFOABOUT\" Value=\"${homepage}\"/>\n")
endif()
set(MANUFACTURER_TEXT "${MANUFACTURER}")
periodni_xml_escape(MANUFACTURER "${MANUFACTURER}")
file(RELATIVE_PATH ICON "${output_dir}" "${ICON}")
periodni_xml_escape(ICON "${ICON}")

set(wxs "${output_dir}/periodni-sustav.wxs")
configure_file("${CMAKE_CURRENT_LIST_DIR}/periodni-sustav.wxs.in" "${wxs}" @ONLY)
# Every program and library is signed before it goes in, the package after (when a certificate
# is configured).
set(sign "${CMAKE_CURRENT_LIST_DIR}/sign.sh")
set(executables "")
foreach(file IN LISTS files)
    if(file MATCHES "\\.(exe|dll)$")
        list(APPEND executables "${STAGE}/${file}")
    endif()
endforeach()
execute_process(COMMAND "${sign}" ${executables} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${WIXL}" --arch x64 --output "${OUTPUT}" "${wxs}"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${OUTPUT}")
    message(FATAL_ERROR "wixl failed (${result}) on ${wxs}")
endif()
# wixl writes English (1033) into the summary's languages whatever the package says; Windows
# Installer reads the package's language there. msibuild (msitools, beside wixl) writes it anew,
# keeping the package code wixl chose.
get_filename_component(msitools_dir "${WIXL}" DIRECTORY)
find_program(MSIINFO msiinfo HINTS "${msitools_dir}" REQUIRED)
find_program(MSIBUILD msibuild HINTS "${msitools_dir}" REQUIRED)
execute_process(COMMAND "${MSIINFO}" suminfo "${OUTPUT}" OUTPUT_VARIABLE summary
    COMMAND_ERROR_IS_FATAL ANY)
if(NOT summary MATCHES "Revision number \\(UUID\\): ({[0-9A-F-]+})")
    message(FATAL_ERROR "No package code in the summary of ${OUTPUT}")
endif()
execute_process(COMMAND "${MSIBUILD}" "${OUTPUT}"
    -s "Periodni sustav elemenata ${VERSION}" "${MANUFACTURER_TEXT}" "x64;1050" "${CMAKE_MATCH_1}"
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${sign}" "${OUTPUT}" COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "${OUTPUT}: product code {${PRODUCT_CODE}}")
