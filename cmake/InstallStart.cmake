# Run first of all the install rules, before any file is in place. A
# relative prefix is taken from the folder the install runs in, once, so
# that every path written from it (a desktop entry's Exec line) is whole.
# Notes the kit's folders that are not there yet, with each missing folder
# above them: InstallFinish.cmake tells from these which ones the install
# made (under DESTDIR, when one is given). In: OLV_INSTALL_FOLDERS (relative
# to the prefix, or whole). Out: OLV_KIT_FOLDERS and OLV_MISSING_FOLDERS,
# whole paths one a line.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/InstallRecord.cmake)

# CMake parts its lists at ";" and takes a backslash for a folder's
# separator, and the record and CMake's manifest are a path a line: a
# prefix holding any of these could be neither installed whole, recorded
# nor removed again.
foreach(place "DESTDIR $ENV{DESTDIR}" "prefix ${CMAKE_INSTALL_PREFIX}")
  if(place MATCHES "[;\\\n\r]")
    message(FATAL_ERROR "Not installed: the ${place} holds a \";\", a backslash or a line break, which "
                        "CMake's install and the kit's record cannot hold. Install into a folder whose "
                        "path holds none of these.")
  endif()
endforeach()

cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX NORMALIZE)
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/")
  string(REGEX REPLACE "/$" "" CMAKE_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
endif()

set(OLV_KIT_FOLDERS "")
set(OLV_MISSING_FOLDERS "")
foreach(folder IN LISTS OLV_INSTALL_FOLDERS)
  cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
  string(REGEX REPLACE "(.)/$" "\\1" folder "${folder}")
  olv_add_line(OLV_KIT_FOLDERS "${folder}")
  set(folder "$ENV{DESTDIR}${folder}")
  while(NOT EXISTS "${folder}")
    olv_has_line("${OLV_MISSING_FOLDERS}" "${folder}" noted)
    if(noted)
      break()
    endif()
    string(APPEND OLV_MISSING_FOLDERS "${folder}\n")
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
endforeach()
