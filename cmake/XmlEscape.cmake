# SPDX-License-Identifier: GPL-3.0-or-later
# XML-escapes a value for the generated metadata and installer sources: periodni_xml_escape(out
# value). Included by the build and by the MSI script (cmake -P) alike.
function(periodni_xml_escape out value)
    string(REPLACE "&" "&amp;" value "${value}")
    string(REPLACE "<" "&lt;" value "${value}")
    string(REPLACE ">" "&gt;" value "${value}")
    string(REPLACE "\"" "&quot;" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
