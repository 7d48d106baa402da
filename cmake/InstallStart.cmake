# Run first of all the install rules, before any file is in place. A
# relative prefix is taken from the folder the install runs in, once, so
# that every path written from it (a desktop entry's Exec line) is whole.
# Notes the kit's folders that are not there yet, with each missing folder
# above them: InstallFinish.cmake tells from these which ones the install
# made (under DESTDIR, when one is given). In: OLV_INSTALL_FOLDERS (relative
# to the prefix, or whole).
cmake_policy(VERSION 3.25)
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX NORMALIZE)
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/")
  string(REGEX REPLACE "/$" "" CMAKE_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
endif()

set(OLV_KIT_FOLDERS "")
set(OLV_MISSING_FOLDERS "")
foreach(folder IN LISTS OLV_INSTALL_FOLDERS)
  cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE)
  string(REGEX REPLACE "(.)/$" "\\1" folder "${folder}")
  list(APPEND OLV_KIT_FOLDERS "${folder}")
  set(folder "$ENV{DESTDIR}${folder}")
  while(NOT EXISTS "${folder}" AND NOT folder IN_LIST OLV_MISSING_FOLDERS)
    list(APPEND OLV_MISSING_FOLDERS "${folder}")
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
endforeach()
