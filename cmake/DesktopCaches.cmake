# The desktop's look-up files under a prefix's data folder, which file
# managers read to know the project type and the programs that open it:
# refreshed when the kit is installed straight into a prefix and when it is
# removed again (a package staged through DESTDIR is left alone: its
# installation does this on the system it goes to).
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/InstallRecord.cmake)

# olv_refresh(<tool> <folder> [<argument>...]): runs <tool> on <folder>,
# under a umask that leaves what it writes readable by everyone; a missing
# tool or a failure is said, not fatal.
function(olv_refresh tool folder)
  find_program(found ${tool} NO_CACHE)
  if(NOT found)
    message(STATUS "${tool} not found: ${folder} not refreshed")
    return()
  endif()
  message(STATUS "Refreshing: ${folder}")
  execute_process(COMMAND sh -c "umask 022 && exec \"$@\"" sh ${found} ${ARGN} "${folder}"
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(WARNING "${tool} ${ARGN} ${folder} failed: ${result}")
  endif()
endfunction()

# olv_refresh_mime(<share>), olv_refresh_applications(<share>),
# olv_refresh_icons(<share>): each look-up under the data folder <share>.
function(olv_refresh_mime share)
  olv_refresh(update-mime-database "${share}/mime")
endfunction()
function(olv_refresh_applications share)
  olv_refresh(update-desktop-database "${share}/applications" -q)
endfunction()
# An icon cache hides the icons added after it was made, so one is refreshed
# where it exists but never made.
function(olv_refresh_icons share)
  if(EXISTS "${share}/icons/hicolor/icon-theme.cache")
    olv_refresh(gtk-update-icon-cache "${share}/icons/hicolor" -q -t)
  endif()
endfunction()

# olv_look_up_files(<share> <var>): the look-up files and folders that are
# under <share> now, whole paths one a line: what update-mime-database
# writes beside the packages folder, each file and folder of it, and the
# programs' cache of file types.
function(olv_look_up_files share var)
  olv_entries("${share}/mime" found RECURSE)
  set(looks "")
  while(NOT found STREQUAL "")
    olv_take_line(found path)
    string(FIND "${path}/" "${share}/mime/packages/" at)
    if(NOT at EQUAL 0)
      string(APPEND looks "${path}\n")
    endif()
  endwhile()
  if(EXISTS "${share}/applications/mimeinfo.cache")
    string(APPEND looks "${share}/applications/mimeinfo.cache\n")
  endif()
  set(${var} "${looks}" PARENT_SCOPE)
endfunction()
