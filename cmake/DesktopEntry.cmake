# Run when the kit is installed: writes a program's desktop entry from its
# template, with an Exec line that names the installed program by its whole
# path (so the menu starts it wherever the prefix is, also outside PATH),
# and installs it. The entry is written first in a private folder of its
# own, never in the build folder: an install run as root would leave that
# folder root's. In: OLV_ENTRY_TEMPLATE, OLV_ENTRY_PROGRAM and
# OLV_ENTRY_FOLDER (relative to the prefix, or whole).
cmake_policy(VERSION 3.25)
cmake_path(ABSOLUTE_PATH OLV_ENTRY_PROGRAM BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
           OUTPUT_VARIABLE program)
cmake_path(ABSOLUTE_PATH OLV_ENTRY_FOLDER BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
           OUTPUT_VARIABLE folder)

# The Exec key's quoting: a path that holds a reserved character goes inside
# double quotes, where a double quote, backquote, dollar sign or backslash
# takes a backslash; the value's own escaping then doubles each backslash,
# and a per cent sign is written twice.
set(OLV_EXEC "${program}")
if(OLV_EXEC MATCHES "[ \t\n\"'\\\\<>~|&;$*?#()`]")
  foreach(character "\\" "\"" "`" "$")
    string(REPLACE "${character}" "\\${character}" OLV_EXEC "${OLV_EXEC}")
  endforeach()
  set(OLV_EXEC "\"${OLV_EXEC}\"")
  string(REPLACE "\\" "\\\\" OLV_EXEC "${OLV_EXEC}")
endif()
string(REPLACE "%" "%%" OLV_EXEC "${OLV_EXEC}")

cmake_path(GET OLV_ENTRY_TEMPLATE STEM LAST_ONLY entry)
file(READ "${OLV_ENTRY_TEMPLATE}" text)
string(CONFIGURE "${text}" text @ONLY)
# mktemp makes the folder at once, for this user alone, under a name no one
# could have taken before.
execute_process(COMMAND mktemp -d RESULT_VARIABLE result OUTPUT_VARIABLE stage ERROR_VARIABLE error
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "No temporary folder to write the desktop entry ${entry} in: ${error}")
endif()
file(WRITE "${stage}/${entry}" "${text}")
file(INSTALL "${stage}/${entry}" DESTINATION "${folder}")
file(REMOVE_RECURSE "${stage}")
