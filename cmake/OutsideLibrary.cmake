# olv_outside_library(<target> HEADER <file> [PATH_SUFFIXES ...] NAMES ...
#                     PACKAGE <Debian package> [LINKS ...]): finds a library
# that ships no CMake package of its own and makes <target> for it; the
# configuration stops, naming the package, where it is missing.
function(olv_outside_library target)
  cmake_parse_arguments(ARG "" "HEADER;PACKAGE" "PATH_SUFFIXES;NAMES;LINKS" ${ARGN})
  string(MAKE_C_IDENTIFIER ${target} id)
  find_path(${id}_INCLUDE_DIR ${ARG_HEADER} PATH_SUFFIXES ${ARG_PATH_SUFFIXES})
  find_library(${id}_LIBRARY NAMES ${ARG_NAMES})
  if(NOT ${id}_INCLUDE_DIR OR NOT ${id}_LIBRARY)
    message(FATAL_ERROR "${target} not found (Debian package ${ARG_PACKAGE})")
  endif()
  add_library(${target} UNKNOWN IMPORTED)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION ${${id}_LIBRARY}
    INTERFACE_INCLUDE_DIRECTORIES ${${id}_INCLUDE_DIR}
    INTERFACE_LINK_LIBRARIES "${ARG_LINKS}")
endfunction()
