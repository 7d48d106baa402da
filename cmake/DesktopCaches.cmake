# Run at the end of an install: an installation straight into a prefix
# refreshes the desktop's look-up files under it, so that file managers know
# the project type and the programs that open it at once. A package staged
# through DESTDIR is left alone: its installation does this on the system it
# goes to. In: OLV_DATADIR (relative to the prefix, or whole).
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()
cmake_path(ABSOLUTE_PATH OLV_DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE share)

function(refresh tool)
  find_program(found ${tool} NO_CACHE)
  if(NOT found)
    message(STATUS "${tool} not found: ${ARGV1} not refreshed")
    return()
  endif()
  message(STATUS "Refreshing: ${ARGV1}")
  execute_process(COMMAND ${found} ${ARGN} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(WARNING "${tool} ${ARGN} failed: ${result}")
  endif()
endfunction()

refresh(update-mime-database "${share}/mime")
refresh(update-desktop-database "${share}/applications" -q)
# An icon cache hides the icons added after it was made, so one is refreshed
# where it exists but never made.
if(EXISTS "${share}/icons/hicolor/icon-theme.cache")
  refresh(gtk-update-icon-cache "${share}/icons/hicolor" -q -t)
endif()
