# The desktop's look-up files under a prefix's data folder, which file
# managers read to know the project type and the programs that open it:
# refreshed when the kit is installed straight into a prefix and when it is
# removed again, each by olv_refresh_look_ups (a package staged through
# DESTDIR is left alone: its installation does this on the system it goes
# to).
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/InstallRecord.cmake)

# How long a refresh may run: past it, it is taken for one held by what it
# reads, ended, and said.
set(OLV_REFRESH_SECONDS 300)

# olv_refresh(<tool> <folder> <var> [ARGS <argument>...] READS <folder>
# <find test>...): runs <tool> [<argument>...] <folder>, under a umask that
# leaves what it writes readable by everyone. READS: where the tool reads
# its sources and find(1)'s test for their names. A source that is no plain
# file (a named pipe or a device, or a link to one) would hold the tool for
# ever: the tool is then not run. Whatever keeps the refresh from being
# done (the tool not found, such a source, the tool failing or running
# past OLV_REFRESH_SECONDS) is added to <var>, a line each: the command,
# then why.
function(olv_refresh tool folder var)
  cmake_parse_arguments(ARG "" "" "ARGS;READS" ${ARGN})
  set(command "${tool}")
  foreach(argument ${ARG_ARGS} "${folder}")
    string(APPEND command " ${argument}")
  endforeach()
  # A variable of that name in a caller's scope would keep find_program
  # from searching at all.
  unset(olv_tool)
  find_program(olv_tool ${tool} NO_CACHE)
  if(NOT olv_tool)
    set(why "not found")
  else()
    execute_process(COMMAND find ${ARG_READS} ! -xtype f ! -xtype d ! -xtype l
                    OUTPUT_VARIABLE blocking ERROR_QUIET TIMEOUT ${OLV_REFRESH_SECONDS})
    string(REGEX REPLACE "\n$" "" blocking "${blocking}")
    string(REPLACE "\n" ", " blocking "${blocking}")
    if(NOT blocking STREQUAL "")
      set(why "not run, as it would wait for ever on what is no plain file: ${blocking}")
    else()
      message(STATUS "Refreshing: ${folder}")
      execute_process(COMMAND sh -c "umask 022 && exec \"$@\"" sh ${olv_tool} ${ARG_ARGS} "${folder}"
                      RESULT_VARIABLE result TIMEOUT ${OLV_REFRESH_SECONDS})
      if(result EQUAL 0)
        return()
      elseif(result MATCHES "^[0-9]+$")
        set(why "failed (exit status ${result})")
      else()
        set(why "${result}")
      endif()
    endif()
  endif()
  set(${var} "${${var}}${command}: ${why}\n" PARENT_SCOPE)
endfunction()

# olv_refresh_look_ups(<share> <var>): the look-ups under the data folder
# <share> that the kit's files take part in, each refreshed where its
# sources or its files are there: the file types (mime/, from the
# definitions in mime/packages), the programs' cache of the file types they
# open (applications/mimeinfo.cache, from the desktop entries), and the
# icon cache, refreshed where one exists but never made (it would hide the
# icons added after it was made). The install and the removal both run it,
# so a removal refreshes what the install did. <var>: each refresh that
# could not be done and why, a line each (olv_refresh); empty when all were.
function(olv_refresh_look_ups share var)
  set(undone "")
  olv_entries("${share}/mime/packages" packages)
  if(NOT packages STREQUAL "" OR EXISTS "${share}/mime/mime.cache")
    olv_refresh(update-mime-database "${share}/mime" undone
                READS "${share}/mime/packages" -mindepth 1 -maxdepth 1 -name "*.xml")
  endif()
  olv_entries("${share}/applications" entries RECURSE)
  if(entries MATCHES "\\.desktop\n" OR EXISTS "${share}/applications/mimeinfo.cache")
    olv_refresh(update-desktop-database "${share}/applications" undone ARGS -q
                READS "${share}/applications" -mindepth 1 -name "*.desktop")
  endif()
  if(EXISTS "${share}/icons/hicolor/icon-theme.cache")
    olv_refresh(gtk-update-icon-cache "${share}/icons/hicolor" undone ARGS -q -t
                READS "${share}/icons/hicolor" -mindepth 1 -name "*.icon")
  endif()
  set(${var} "${undone}" PARENT_SCOPE)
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
