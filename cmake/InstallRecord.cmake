# The record of an install of the kit straight into a prefix, which the
# uninstall target reads (cmake/Uninstall.cmake). It lies under the prefix,
# in the kit's folder of the library folder the build was configured with
# (lib/quillomatic/install-record.txt, lib64/..., lib/<multiarch>/...), one
# "<kind> <value>" a line, every path as the system reaches it (links and
# ".." resolved: a prefix reached through a link is recorded as the folder
# it led to then):
#   format 2
#   prefix <folder>      the prefix, whole; the record lies inside it
#   library <folder>     the library folder, relative to the prefix
#   data <folder>        the prefix's data folder
#   installed <time>     microseconds since 1970: of two installs, the later
#   previous <record>    the record of the install before, into another prefix
#   file <sha256> <path> a file the install put in place, and its checksum then
#   folder <path>        a folder the install made
#   cache <path>         a look-up file or folder the desktop's refresh made
# (A record without a library line was written before the kit recorded it,
# when the library folder was lib, lib64 or lib/<multiarch> alone.)
#
# Paths pass from step to step as text, one a line, never as CMake lists: a
# list splits wrongly at a path whose brackets do not pair ("apps [beta"),
# and file(STRINGS) would cut a line at a letter beyond ASCII.
cmake_policy(VERSION 3.25)

set(OLV_RECORD_FORMAT 2)
# A manifest's line that names a record.
set(OLV_RECORD_LINE "/quillomatic/install-record\\.txt$")

# olv_take_line(<text variable> <line variable>): takes the first line off
# the text.
macro(olv_take_line text line)
  string(FIND "${${text}}" "\n" olv_at)
  if(olv_at EQUAL -1)
    set(${line} "${${text}}")
    set(${text} "")
  else()
    string(SUBSTRING "${${text}}" 0 ${olv_at} ${line})
    math(EXPR olv_at "${olv_at} + 1")
    string(SUBSTRING "${${text}}" ${olv_at} -1 ${text})
  endif()
endmacro()

# olv_lines(<text> <var>): the text's lines, each on its own indented line.
function(olv_lines text var)
  string(REGEX REPLACE "\n$" "" text "${text}")
  string(REPLACE "\n" "\n  " text "${text}")
  set(${var} "  ${text}" PARENT_SCOPE)
endfunction()

# olv_file_line(<line> <sum var> <path var>): a file's line of a record read
# (olv_read_record's "<sha256> <path>") parted.
function(olv_file_line line sum_var path_var)
  string(FIND "${line}" " " at)
  string(SUBSTRING "${line}" 0 ${at} sum)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${line}" ${at} -1 path)
  set(${sum_var} "${sum}" PARENT_SCOPE)
  set(${path_var} "${path}" PARENT_SCOPE)
endfunction()

# olv_add_line(<text variable> <line>): the line added to the text, unless
# the text holds it already.
function(olv_add_line text line)
  string(FIND "\n${${text}}\n" "\n${line}\n" at)
  if(at EQUAL -1)
    string(APPEND ${text} "${line}\n")
    set(${text} "${${text}}" PARENT_SCOPE)
  endif()
endfunction()

# olv_has_line(<text> <line> <var>): whether the text holds the line.
function(olv_has_line text line var)
  string(FIND "\n${text}\n" "\n${line}\n" at)
  if(at EQUAL -1)
    set(${var} FALSE PARENT_SCOPE)
  else()
    set(${var} TRUE PARENT_SCOPE)
  endif()
endfunction()

# olv_entries(<folder> <var> [RECURSE]): what the folder holds, hidden
# entries and folders too, whole paths one a line (RECURSE: at every depth,
# links to folders not followed). The folder's path is matched as it stands:
# [, ], * and ? in it are no pattern.
function(olv_entries folder var)
  string(REGEX REPLACE "([][*?])" "[\\1]" pattern "${folder}")
  if(ARGV2 STREQUAL "RECURSE")
    file(GLOB_RECURSE found LIST_DIRECTORIES true "${pattern}/*")
  else()
    file(GLOB found LIST_DIRECTORIES true "${pattern}/*")
  endif()
  # No name under the kit's folders holds a ";", which alone parts a found
  # list.
  string(REPLACE ";" "\n" found "${found}")
  if(NOT found STREQUAL "")
    string(APPEND found "\n")
  endif()
  set(${var} "${found}" PARENT_SCOPE)
endfunction()

# olv_inside(<path> <folder> <var>): the path as the system reaches it, its
# folder's links and ".." resolved, when that is <folder> or lies inside it
# (both resolved too), else empty. The path's own last name is kept: a link
# there is the link itself, which a removal removes without following.
function(olv_inside path folder var)
  set(${var} "" PARENT_SCOPE)
  cmake_path(IS_ABSOLUTE path absolute)
  cmake_path(GET path FILENAME name)
  if(NOT absolute OR name STREQUAL "" OR name STREQUAL "." OR name STREQUAL "..")
    return()
  endif()
  # ".." taken as written, then as the system takes it, through links.
  cmake_path(NORMAL_PATH path OUTPUT_VARIABLE written)
  cmake_path(IS_PREFIX folder "${written}" NORMALIZE inside)
  if(NOT inside)
    return()
  endif()
  cmake_path(GET path PARENT_PATH parent)
  file(REAL_PATH "${parent}" parent)
  file(REAL_PATH "${folder}" root)
  if(parent STREQUAL "/")
    set(reached "/${name}")
  else()
    set(reached "${parent}/${name}")
  endif()
  cmake_path(IS_PREFIX root "${reached}" inside)
  if(inside)
    set(${var} "${reached}" PARENT_SCOPE)
  elseif(written STREQUAL folder)
    # The folder itself (a prefix that the install made), reached through
    # its own name.
    set(${var} "${written}" PARENT_SCOPE)
  endif()
endfunction()

# olv_regular(<path> <var>): whether the path is a plain file itself, not a
# link, a folder, a named pipe or a device, whose reading could wait for
# ever or read what is not a file.
function(olv_regular path var)
  set(${var} FALSE PARENT_SCOPE)
  if(IS_SYMLINK "${path}" OR IS_DIRECTORY "${path}" OR NOT EXISTS "${path}")
    return()
  endif()
  execute_process(COMMAND test -f "${path}" RESULT_VARIABLE result)
  if(result EQUAL 0)
    set(${var} TRUE PARENT_SCOPE)
  endif()
endfunction()

# olv_checksum(<file> <var>): the file's SHA-256, empty when it is no plain
# file (olv_regular) or cannot be read.
function(olv_checksum file var)
  set(${var} "" PARENT_SCOPE)
  olv_regular("${file}" regular)
  if(NOT regular)
    return()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E sha256sum "${file}" RESULT_VARIABLE result
                  OUTPUT_VARIABLE output ERROR_QUIET TIMEOUT 120)
  if(result EQUAL 0 AND output MATCHES "^([0-9a-f]+) ")
    set(${var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  endif()
endfunction()

# olv_record_owner(<record> <var>): run as root, the user whose record it
# is when that is not root, else empty. Root acts on the record of its own
# install alone: another user's record is theirs to write, and could name
# what lies in their prefix but is not theirs to remove (another's file in
# a folder whose sticky bit keeps it from them).
function(olv_record_owner record var)
  set(${var} "" PARENT_SCOPE)
  execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT uid STREQUAL "0")
    return()
  endif()
  execute_process(COMMAND stat -c %u -- "${record}" OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT owner STREQUAL "0")
    execute_process(COMMAND id -nu "${owner}" OUTPUT_VARIABLE user OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(user STREQUAL "")
      set(user "user ${owner}")
    endif()
    set(${var} "${user}" PARENT_SCOPE)
  endif()
endfunction()

# olv_record_lines(<record> <out>): the lines that say which install the
# record is of, read only from a plain file (olv_regular), to find the
# record to act on (which olv_read_record then judges): <out>_PREFIX,
# <out>_LIBRARY and <out>_INSTALLED, empty where it has none. Nothing of
# what it reads is shown.
function(olv_record_lines record out)
  foreach(kind PREFIX LIBRARY INSTALLED)
    set(${out}_${kind} "" PARENT_SCOPE)
  endforeach()
  olv_regular("${record}" plain)
  if(NOT plain)
    return()
  endif()
  file(READ "${record}" text)
  foreach(kind prefix library installed)
    if(text MATCHES "(^|\n)${kind} ([^\n]+)\n")
      string(TOUPPER "${kind}" name)
      set(${out}_${name} "${CMAKE_MATCH_2}" PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# Where a record without a library line may lie, relative to its prefix:
# lib/, lib64/ or lib/<multiarch>/, whose name holds a "-" (x86_64-linux-gnu,
# i386-gnu): were lib/lib/ taken for one, the record of an install into
# <folder>/lib, its prefix line changed to <folder>, would pass for one of
# an install into <folder>.
set(OLV_EARLIER_RECORD_PLACE "^(lib|lib64|lib/[^/]+-[^/]+)/quillomatic/install-record\\.txt$")

# olv_record_place(<record> <prefix> <library> <var>): whether the record
# lies where an install into the prefix, configured with that library
# folder (relative to the prefix), puts it: the kit's folder of that
# library folder, inside the prefix, both as the system reaches them (a
# prefix or a library folder reached through a link is the folder the link
# leads to). An empty <library>: a record written before the library
# folder was recorded.
function(olv_record_place record prefix library var)
  set(${var} FALSE PARENT_SCOPE)
  cmake_path(GET record PARENT_PATH folder)
  cmake_path(GET record FILENAME name)
  file(REAL_PATH "${folder}" folder)
  file(REAL_PATH "${prefix}" root)
  cmake_path(IS_PREFIX root "${folder}" inside)
  if(NOT inside OR NOT name STREQUAL "install-record.txt")
    return()
  endif()
  if(library STREQUAL "")
    file(RELATIVE_PATH place "${root}" "${folder}/${name}")
    if(place MATCHES "${OLV_EARLIER_RECORD_PLACE}")
      set(${var} TRUE PARENT_SCOPE)
    endif()
    return()
  endif()
  cmake_path(IS_RELATIVE library relative)
  if(NOT relative)
    return()
  endif()
  file(REAL_PATH "${root}/${library}/quillomatic" expected)
  if(expected STREQUAL folder)
    set(${var} TRUE PARENT_SCOPE)
  endif()
endfunction()

# olv_read_record(<record> <out>): the record read, each path in it as the
# system reaches it (olv_inside). Sets <out>_PREFIX, <out>_LIBRARY,
# <out>_DATA, <out>_INSTALLED, <out>_PREVIOUS, <out>_FORMAT, <out>_FILES
# ("<sha256> <path>" lines, "- <path>" where a record of the first format
# has no checksum), <out>_FOLDERS, <out>_MIME (the look-up files and
# folders under the data folder's mime/, paths one a line), <out>_PROGRAMS
# (the programs' cache of file types, when the install made it) and
# <out>_WRONG: each thing that makes the record one not to act on, one a
# line (empty when it is sound). A sound record is a plain file, not
# another user's when read as root, lies where an install into the prefix
# it names puts it and names nothing outside that prefix; its look-up files
# are the desktop's under its data folder. Nothing is read from a record
# that is no plain file or is another's, and no line of it is shown that it
# cannot read.
function(olv_read_record record out)
  foreach(kind PREFIX LIBRARY DATA INSTALLED PREVIOUS FORMAT FILES FOLDERS MIME PROGRAMS)
    set(${out}_${kind} "" PARENT_SCOPE)
  endforeach()
  olv_regular("${record}" plain)
  if(NOT plain)
    set(${out}_WRONG "it is no plain file (a link, a folder, a named pipe or a device)\n" PARENT_SCOPE)
    return()
  endif()
  olv_record_owner("${record}" other)
  if(NOT other STREQUAL "")
    set(${out}_WRONG "it is not root's but ${other}'s, and root acts on the record of its own install alone: "
                     "${other} removes what ${other} installed\n" PARENT_SCOPE)
    return()
  endif()
  file(READ "${record}" text)
  foreach(kind format prefix library data installed previous files folders caches wrong)
    set(${kind} "")
  endforeach()
  set(number 0)
  while(NOT text STREQUAL "")
    olv_take_line(text line)
    math(EXPR number "${number} + 1")
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    elseif(line MATCHES "^(format|prefix|library|data|installed|previous) (.+)$")
      set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    elseif(line MATCHES "^file ([0-9a-f]+) (/.*)$")
      string(APPEND files "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}\n")
    elseif(line MATCHES "^file (/.*)$")
      string(APPEND files "- ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^(folder|cache) (.+)$")
      string(APPEND ${CMAKE_MATCH_1}s "${CMAKE_MATCH_2}\n")
    else()
      string(APPEND wrong "its line ${number}, which is none of a record's\n")
    endif()
  endwhile()

  if(prefix STREQUAL "")
    set(${out}_WRONG "${wrong}it names no prefix\n" PARENT_SCOPE)
    return()
  endif()
  # Acted on only where an install into its prefix puts it: a record
  # copied with its prefix, or one whose prefix line was changed to a folder
  # above, is not that prefix's record.
  olv_record_place("${record}" "${prefix}" "${library}" placed)
  if(NOT placed)
    string(APPEND wrong "it does not lie where an install into the prefix it names, ${prefix}, puts its "
                        "record (quillomatic/install-record.txt in its library folder): a copy of another "
                        "install's record, or one changed since\n")
  endif()
  olv_inside("${data}" "${prefix}" share)
  if(share STREQUAL "")
    string(APPEND wrong "a data folder outside the prefix: ${data}\n")
  endif()
  set(${out}_FILES "")
  while(NOT files STREQUAL "")
    olv_take_line(files line)
    olv_file_line("${line}" sum path)
    olv_inside("${path}" "${prefix}" reached)
    if(reached STREQUAL "")
      string(APPEND wrong "a file outside the prefix: ${path}\n")
    else()
      string(APPEND ${out}_FILES "${sum} ${reached}\n")
    endif()
  endwhile()
  set(${out}_FOLDERS "")
  while(NOT folders STREQUAL "")
    olv_take_line(folders path)
    olv_inside("${path}" "${prefix}" reached)
    cmake_path(IS_PREFIX path "${prefix}" NORMALIZE above)
    if(reached STREQUAL "" AND above)
      # A folder above the prefix that an earlier version's install made
      # and recorded: the removal acts inside the prefix alone, so it stays.
      continue()
    elseif(reached STREQUAL "")
      string(APPEND wrong "a folder outside the prefix: ${path}\n")
    else()
      string(APPEND ${out}_FOLDERS "${reached}\n")
    endif()
  endwhile()
  # The desktop's look-ups: what update-mime-database writes beside the
  # packages folder, and the programs' cache of file types.
  set(${out}_MIME "")
  set(${out}_PROGRAMS "")
  file(REAL_PATH "${data}/mime" mime)
  file(REAL_PATH "${data}/applications" programs)
  while(NOT caches STREQUAL "")
    olv_take_line(caches path)
    olv_inside("${path}" "${data}/mime" reached)
    olv_inside("${path}" "${data}/mime/packages" package)
    olv_inside("${path}" "${data}/applications" listed)
    if(NOT reached STREQUAL "" AND NOT reached STREQUAL mime AND package STREQUAL "")
      string(APPEND ${out}_MIME "${reached}\n")
    elseif(listed STREQUAL "${programs}/mimeinfo.cache")
      set(${out}_PROGRAMS "${listed}")
    else()
      string(APPEND wrong "a look-up file that is not the desktop's under ${data}: ${path}\n")
    endif()
  endwhile()

  foreach(kind prefix library installed previous format)
    string(TOUPPER "${kind}" name)
    set(${out}_${name} "${${kind}}" PARENT_SCOPE)
  endforeach()
  foreach(kind FILES FOLDERS MIME PROGRAMS)
    set(${out}_${kind} "${${out}_${kind}}" PARENT_SCOPE)
  endforeach()
  set(${out}_DATA "${share}" PARENT_SCOPE)
  set(${out}_WRONG "${wrong}" PARENT_SCOPE)
endfunction()

# olv_replace_file(<path> <text> <error var>): <path> holds <text> after,
# readable by everyone, whatever was at <path> before: a link or a named
# pipe there is replaced itself, never followed or opened, as CMake's own
# install replaces a link at a file's place. The text goes into a new file
# beside <path>, made only where no name was (dd's conv=excl: not through a
# link put there meanwhile), which then takes <path>'s place at once
# (rename). <error var>: why not, empty when done.
function(olv_replace_file path text error_var)
  set(${error_var} "" PARENT_SCOPE)
  cmake_path(GET path PARENT_PATH folder)
  cmake_path(GET path FILENAME name)
  # The text written first in a private folder of this user's own.
  execute_process(COMMAND mktemp -d RESULT_VARIABLE result OUTPUT_VARIABLE stage ERROR_VARIABLE error
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT result EQUAL 0)
    set(${error_var} "no temporary folder to write it in: ${error}" PARENT_SCOPE)
    return()
  endif()
  file(WRITE "${stage}/${name}" "${text}")
  string(RANDOM LENGTH 12 suffix)
  set(new "${folder}/.${name}.${suffix}")
  execute_process(COMMAND sh -c "umask 022 && exec dd \"if=$1\" \"of=$2\" conv=excl status=none"
                          sh "${stage}/${name}" "${new}"
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  file(REMOVE_RECURSE "${stage}")
  if(NOT result EQUAL 0)
    string(STRIP "${error}" error)
    set(${error_var} "${error}" PARENT_SCOPE)
    return()
  endif()
  file(RENAME "${new}" "${path}" RESULT result)
  if(NOT result EQUAL 0)
    file(REMOVE "${new}")
    set(${error_var} "${result}" PARENT_SCOPE)
  endif()
endfunction()
