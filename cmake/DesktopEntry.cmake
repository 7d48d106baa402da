# Run when the kit is installed: writes a program's desktop entry from its
# template, with an Exec line that names the installed program by its whole
# path (so the menu starts it wherever the prefix is, also outside PATH),
# and installs it. In: OLV_ENTRY_TEMPLATE, OLV_ENTRY_PROGRAM and
# OLV_ENTRY_FOLDER (relative to the prefix, or whole), OLV_ENTRY_STAGE (a
# folder where it is written first).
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
file(WRITE "${OLV_ENTRY_STAGE}/${entry}" "${text}")
file(INSTALL "${OLV_ENTRY_STAGE}/${entry}" DESTINATION "${folder}")
