# Run last of all the install rules, once every file is in place: the
# folders the install made get mode 0755, whatever the umask; an install
# straight into a prefix (not staged through DESTDIR) then refreshes the
# desktop's look-up files and writes its record (cmake/InstallRecord.cmake),
# which the uninstall target (cmake/Uninstall.cmake) reads. Nothing here
# follows a link, or opens what is no plain file, at a path it reads, writes
# or changes: a prefix others may write into could hold one there. In:
# OLV_KIT_FOLDERS and OLV_MISSING_FOLDERS (from InstallStart.cmake),
# OLV_DATADIR (relative to the prefix, or whole), OLV_INSTALL_RECORD
# (relative to the prefix: <library folder>/quillomatic/install-record.txt),
# OLV_BUILD (the build folder, whose manifest names the install before).
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/InstallRecord.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/DesktopCaches.cmake)

# The folders made, as the record names them: those inside the prefix (the
# removal acts on nothing outside it; folders made above it stay).
set(readable OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(made "")
set(missing "${OLV_MISSING_FOLDERS}")
while(NOT missing STREQUAL "")
  olv_take_line(missing folder)
  if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}")
    file(CHMOD "${folder}" PERMISSIONS ${readable})
    cmake_path(IS_PREFIX CMAKE_INSTALL_PREFIX "${folder}" inside)
    if(inside)
      string(APPEND made "${folder}\n")
    endif()
  endif()
endwhile()
# CMake's list of the files installed, a path a line (no path holds a ";":
# InstallStart.cmake refuses such a prefix).
string(REPLACE ";" "\n" installed "${CMAKE_INSTALL_MANIFEST_FILES}")
set(rest "${installed}")
while(NOT rest STREQUAL "")
  olv_take_line(rest file)
  # A folder outside the kit's list would be left behind by the uninstall.
  cmake_path(GET file PARENT_PATH folder)
  olv_has_line("${OLV_KIT_FOLDERS}" "${folder}" known)
  if(NOT known)
    message(WARNING "${file} is installed into a folder that the uninstall target does not know: "
                    "name it with olv_install_folder()")
  endif()
endwhile()

# CMake writes its manifest into the build folder once this step is done.
# An install run as root into a build folder that is another user's makes
# it here first, as that user's: CMake then writes it in place, and the
# build's owner can still read and replace it (their next install, their
# uninstall). A link there is left alone, never followed as root.
if(CMAKE_INSTALL_COMPONENT)
  set(manifest "${OLV_BUILD}/install_manifest_${CMAKE_INSTALL_COMPONENT}.txt")
else()
  set(manifest "${OLV_BUILD}/install_manifest.txt")
endif()
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0" AND NOT IS_SYMLINK "${manifest}")
  if(NOT EXISTS "${manifest}")
    file(TOUCH "${manifest}")
  endif()
  execute_process(COMMAND chown -h "--reference=${OLV_BUILD}" -- "${manifest}")
endif()

# The last install straight into a prefix, which the manifest names now.
set(last "")
olv_regular("${manifest}" plain)
if(plain)
  file(READ "${manifest}" listed)
  while(NOT listed STREQUAL "")
    olv_take_line(listed line)
    if(line MATCHES "${OLV_RECORD_LINE}")
      set(last "${line}")
      break()
    endif()
  endwhile()
endif()

if(NOT "$ENV{DESTDIR}" STREQUAL "")
  # A staging replaces the manifest too: it names that record still, so that
  # the uninstall target removes that install next.
  if(NOT last STREQUAL "" AND EXISTS "${last}")
    message(STATUS "Still to be removed by the uninstall target: the install that ${last} records")
    string(APPEND CMAKE_INSTALL_MANIFEST_FILES ";${last}")
  endif()
  return()
endif()

# Every path recorded as the system reaches it, links and ".." resolved
# (olv_inside): a prefix reached through a link is recorded as the folder
# that the link leads to now, so that this build's removal finds this
# install there even once the link leads elsewhere.
file(REAL_PATH "${CMAKE_INSTALL_PREFIX}" prefix)
cmake_path(ABSOLUTE_PATH OLV_DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE share)
olv_inside("${share}" "${CMAKE_INSTALL_PREFIX}" share)
cmake_path(GET OLV_INSTALL_RECORD PARENT_PATH library)
cmake_path(GET library PARENT_PATH library)
olv_inside("${CMAKE_INSTALL_PREFIX}/${OLV_INSTALL_RECORD}" "${CMAKE_INSTALL_PREFIX}" record)
set(reached "")
set(rest "${installed}")
while(NOT rest STREQUAL "")
  olv_take_line(rest file)
  olv_inside("${file}" "${CMAKE_INSTALL_PREFIX}" file)
  string(APPEND reached "${file}\n")
endwhile()
set(installed "${reached}")

olv_look_up_files("${share}" before)
olv_refresh_look_ups("${share}" undone)
if(NOT undone STREQUAL "")
  olv_lines("${undone}" undone)
  message(WARNING "The kit is installed into ${prefix}, but the desktop's look-up files under ${share} are "
                  "not refreshed, so file managers may not know site projects or the programs that open "
                  "them yet:\n${undone}\nRun each of these once it can run.")
endif()
olv_look_up_files("${share}" after)
set(caches "")
while(NOT after STREQUAL "")
  olv_take_line(after path)
  olv_has_line("${before}" "${path}" there)
  if(NOT there)
    string(APPEND caches "${path}\n")
  endif()
endwhile()

# What this install put in place, with each file's checksum. The install
# before it into the same build is named as "previous", so that removing
# this one leaves that one to be removed next.
set(files "")
set(rest "${installed}")
while(NOT rest STREQUAL "")
  olv_take_line(rest file)
  olv_checksum("${file}" sum)
  string(APPEND files "${sum} ${file}\n")
endwhile()
set(folders "")
while(NOT made STREQUAL "")
  olv_take_line(made folder)
  olv_inside("${folder}" "${CMAKE_INSTALL_PREFIX}" folder)
  string(APPEND folders "${folder}\n")
endwhile()
set(previous "")
if(NOT last STREQUAL "")
  olv_inside("${last}" "/" previous)
endif()

# An earlier install into this prefix, whose record this one replaces,
# carries on: what it added and made, and is still there, is removed with
# this one. A record that is not this prefix's own (a prefix copied with
# its record), that names anything outside it, that is no plain file or
# that is another user's, is not (olv_read_record), and is never shown.
if(EXISTS "${record}" OR IS_SYMLINK "${record}")
  olv_read_record("${record}" earlier)
  if(NOT earlier_WRONG STREQUAL "")
    string(REGEX REPLACE "\n$" "" wrong "${earlier_WRONG}")
    string(REPLACE "\n" "; " wrong "${wrong}")
    message(STATUS "Not carried on: what lies at ${record}, as ${wrong}")
  else()
    if(previous STREQUAL record)
      set(previous "${earlier_PREVIOUS}")
    endif()
    while(NOT earlier_FILES STREQUAL "")
      olv_take_line(earlier_FILES line)
      olv_file_line("${line}" sum path)
      olv_has_line("${installed}" "${path}" again)
      if(again OR NOT EXISTS "${path}")
        continue()
      elseif(sum STREQUAL "-")
        # An earlier version's record, without checksums: the file as it is
        # now. What is no plain file now is not the kit's.
        olv_checksum("${path}" sum)
        if(sum STREQUAL "")
          continue()
        endif()
      endif()
      string(APPEND files "${sum} ${path}\n")
    endwhile()
    foreach(kind FOLDERS MIME PROGRAMS)
      set(rest "${earlier_${kind}}")
      while(NOT rest STREQUAL "")
        olv_take_line(rest path)
        if(NOT EXISTS "${path}")
          continue()
        elseif(kind STREQUAL "FOLDERS")
          olv_add_line(folders "${path}")
        else()
          olv_add_line(caches "${path}")
          # An earlier version recorded the type folders alone, not the
          # files the refresh writes into them.
          if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
            olv_entries("${path}" inside RECURSE)
            while(NOT inside STREQUAL "")
              olv_take_line(inside entry)
              olv_add_line(caches "${entry}")
            endwhile()
          endif()
        endif()
      endwhile()
    endforeach()
  endif()
endif()

string(TIMESTAMP now "%s%f" UTC)
set(text "# What the install of the kit into ${prefix} added; read by its uninstall target.\n")
string(APPEND text "format ${OLV_RECORD_FORMAT}\nprefix ${prefix}\nlibrary ${library}\ndata ${share}\n"
                   "installed ${now}\n")
if(NOT previous STREQUAL "" AND NOT previous STREQUAL record)
  string(APPEND text "previous ${previous}\n")
endif()
foreach(kind file folder cache)
  set(rest "${${kind}s}")
  while(NOT rest STREQUAL "")
    olv_take_line(rest line)
    string(APPEND text "${kind} ${line}\n")
  endwhile()
endforeach()
message(STATUS "Recording: ${record}")
olv_replace_file("${record}" "${text}" error)
if(NOT error STREQUAL "")
  message(FATAL_ERROR "The kit is installed into ${prefix}, but its record could not be written at ${record} "
                      "(${error}), and without it the kit cannot be removed again. Make room for it there, "
                      "then install again.")
endif()
string(APPEND CMAKE_INSTALL_MANIFEST_FILES ";${record}")
