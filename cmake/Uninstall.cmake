# Removes the last install of the kit straight into a prefix, as its record
# (cmake/InstallRecord.cmake) says, and nothing else:
#   cmake -DOLV_BUILD=<build folder> -P Uninstall.cmake
# (the uninstall target, and the README's removal of an install as root,
# which leaves the build tool out: run as root in the build folder, it could
# write files there that the folder's owner cannot change) finds the record
# through the build's manifests;
#   cmake -DOLV_PREFIX=<prefix> -P Uninstall.cmake
# needs no build folder: it reads the record where an install into that
# prefix puts it. Either removes the files the install put in place and
# that are as it left them, then the desktop's look-up files (removed where
# that install made them and nothing else needs them, refreshed otherwise),
# then the folders it made, each once empty. Through a build, its manifest
# then names the install before it, if that is still there, which the next
# run removes. An install staged through DESTDIR has no record: its package
# removes it.
#
# It refuses rather than guesses: a record that does not lie where an
# install into its prefix puts it, or that names anything outside that
# prefix (links and ".." resolved), is refused whole; a file changed since
# the install (or no plain file now), or a folder that holds what the
# install did not put there, is kept and named; what cannot be removed is
# named, the run fails, and the record and the manifest are kept for the
# next one. A refresh of the look-ups that cannot be done fails the run once
# all else is done, naming the command to run. Nothing is removed
# recursively, and nothing is read that is no plain file.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/InstallRecord.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/DesktopCaches.cmake)

# olv_fail(<message>...): stops the removal, with what it did not do.
function(olv_fail)
  string(CONCAT text ${ARGN})
  if(from STREQUAL "")
    message(FATAL_ERROR "${text}\nThe record ${record} is kept.")
  endif()
  message(FATAL_ERROR "${text}\nThe record ${record} and the build's manifest ${from} are kept.")
endfunction()

# olv_remove_files(<files> <failed var>): removes each file that is there (a
# link itself, not what it leads to); those still there after are the
# failed ones.
function(olv_remove_files files failed_var)
  set(failed "")
  while(NOT files STREQUAL "")
    olv_take_line(files path)
    if(NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
      continue()
    endif()
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
    if(EXISTS "${path}" OR IS_SYMLINK "${path}")
      string(APPEND failed "${path}\n")
    endif()
  endwhile()
  set(${failed_var} "${failed}" PARENT_SCOPE)
endfunction()

# olv_remove_empty(<folders> <left var>): removes each folder that is empty,
# deepest first, by rmdir, which never removes one that holds anything. The
# folders left (one a line) are those that hold something, are no folder
# now, or could not be removed.
function(olv_remove_empty folders left_var)
  set(progress TRUE)
  while(progress)
    set(progress FALSE)
    set(rest "${folders}")
    set(folders "")
    while(NOT rest STREQUAL "")
      olv_take_line(rest folder)
      if(NOT EXISTS "${folder}" AND NOT IS_SYMLINK "${folder}")
        continue()
      endif()
      olv_entries("${folder}" inside)
      if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}" AND inside STREQUAL "")
        execute_process(COMMAND rmdir -- "${folder}" RESULT_VARIABLE result ERROR_QUIET)
        if(result EQUAL 0)
          message(STATUS "Removing: ${folder}")
          set(progress TRUE)
          continue()
        endif()
      endif()
      string(APPEND folders "${folder}\n")
    endwhile()
  endwhile()
  set(${left_var} "${folders}" PARENT_SCOPE)
endfunction()

# olv_sort_left(<folders> <kept var> <failed var>): the folders left by
# olv_remove_empty, parted into those kept on purpose (they hold what the
# install did not put there, or are no folder now) and those that could not
# be removed.
function(olv_sort_left folders kept_var failed_var)
  set(kept "")
  set(failed "")
  while(NOT folders STREQUAL "")
    olv_take_line(folders folder)
    olv_entries("${folder}" inside)
    if(IS_DIRECTORY "${folder}" AND NOT IS_SYMLINK "${folder}" AND inside STREQUAL "")
      string(APPEND failed "${folder}\n")
    else()
      string(APPEND kept "${folder}\n")
    endif()
  endwhile()
  set(${kept_var} "${kept}" PARENT_SCOPE)
  set(${failed_var} "${failed}" PARENT_SCOPE)
endfunction()

# olv_newest(<records> <found in> [<prefix>]): of the records (one a line)
# that are still there, plain files, the one written last becomes `record`
# (unless `record` is later), noted as found in <found in> (`from`). With
# <prefix>: only a record that lies where an install into that prefix puts
# it, with the library folder it names.
function(olv_newest records found_in)
  while(NOT records STREQUAL "")
    olv_take_line(records candidate)
    if(NOT candidate MATCHES "${OLV_RECORD_LINE}")
      continue()
    endif()
    olv_regular("${candidate}" plain)
    if(NOT plain)
      continue()
    endif()
    olv_record_lines("${candidate}" lines)
    if(ARGC GREATER 2)
      olv_record_place("${candidate}" "${ARGV2}" "${lines_LIBRARY}" placed)
      if(NOT placed)
        continue()
      endif()
    endif()
    if(record STREQUAL "" OR lines_INSTALLED STRGREATER newest)
      set(record "${candidate}")
      set(newest "${lines_INSTALLED}")
      set(from "${found_in}")
    endif()
  endwhile()
  set(record "${record}" PARENT_SCOPE)
  set(newest "${newest}" PARENT_SCOPE)
  set(from "${from}" PARENT_SCOPE)
endfunction()

# olv_whole(<variable>): the folder named, whole and without a trailing
# slash.
macro(olv_whole variable)
  cmake_path(ABSOLUTE_PATH ${variable} NORMALIZE)
  string(REGEX REPLACE "(.)/$" "\\1" ${variable} "${${variable}}")
endmacro()

set(record "")
set(newest "")
set(from "")
if(DEFINED OLV_PREFIX)
  # The record an install into the prefix put there: in the kit's folder
  # of its library folder, one to three names deep (lib, lib64, lib32,
  # lib/<multiarch>, lib/amd64 ...), and only where an install into this
  # prefix with the library folder the record names puts it, resolved: not
  # the record of an install into <prefix>/lib (lib/lib/quillomatic), nor
  # one that a link out of the prefix leads to.
  olv_whole(OLV_PREFIX)
  if(NOT IS_DIRECTORY "${OLV_PREFIX}")
    message(FATAL_ERROR "No install of the kit to remove: ${OLV_PREFIX} is no folder")
  endif()
  string(REGEX REPLACE "([][*?])" "[\\1]" root "${OLV_PREFIX}")
  set(places "")
  foreach(pattern "*" "*/*" "*/*/*")
    file(GLOB found LIST_DIRECTORIES true "${root}/${pattern}/quillomatic/install-record.txt")
    string(REPLACE ";" "\n" found "${found}")
    string(APPEND places "${found}\n")
  endforeach()
  olv_newest("${places}" "" "${OLV_PREFIX}")
  if(record STREQUAL "")
    message(FATAL_ERROR "No install of the kit to remove: ${OLV_PREFIX} holds no record of one "
                        "(<library folder>/quillomatic/install-record.txt)")
  endif()
elseif(DEFINED OLV_BUILD)
  # The last install: of the records that the build's manifests name and
  # that are still there, the one written last. A manifest that is no plain
  # file is not read.
  olv_whole(OLV_BUILD)
  if(NOT IS_DIRECTORY "${OLV_BUILD}")
    message(FATAL_ERROR "No build folder at ${OLV_BUILD}: to remove an install without it, name its "
                        "prefix: cmake -DOLV_PREFIX=<prefix> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  olv_entries("${OLV_BUILD}" built)
  while(NOT built STREQUAL "")
    olv_take_line(built manifest)
    olv_regular("${manifest}" plain)
    if(NOT manifest MATCHES "/install_manifest[^/]*\\.txt$" OR NOT plain)
      continue()
    endif()
    file(READ "${manifest}" listed)
    olv_newest("${listed}" "${manifest}")
  endwhile()
  if(record STREQUAL "")
    message(FATAL_ERROR "No install of the kit to remove: no install manifest in ${OLV_BUILD} names "
                        "an install straight into a prefix that is still there. To remove one from a "
                        "prefix, name it: cmake -DOLV_PREFIX=<prefix> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
else()
  message(FATAL_ERROR "Name the kit's prefix or its build folder: cmake -DOLV_PREFIX=<prefix> -P "
                      "${CMAKE_CURRENT_LIST_FILE}, or cmake -DOLV_BUILD=<build folder> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()

# Run as root, olv_read_record refuses the record of another user's
# install (olv_record_owner).
olv_read_record("${record}" kit)
if(NOT kit_WRONG STREQUAL "")
  olv_lines("${kit_WRONG}" wrong)
  olv_fail("Nothing removed: the record ${record} is refused:\n${wrong}")
endif()
set(prefix "${kit_PREFIX}")
set(share "${kit_DATA}")
if(NOT kit_FORMAT STREQUAL OLV_RECORD_FORMAT)
  olv_fail("Nothing removed from ${prefix}: its record was written by an earlier version of the kit, "
           "without the checksums that tell a file changed since the install. Install the kit into "
           "${prefix} again, then remove it.")
endif()
# The files to remove: those that are as the install left them. A file
# changed since, or now a link, a folder, a named pipe or a device, is
# someone's own: it is kept, and never read.
set(remove "")
set(changed "")
set(unread "")
set(rest "${kit_FILES}")
while(NOT rest STREQUAL "")
  olv_take_line(rest line)
  olv_file_line("${line}" sum path)
  if(NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
    continue()
  endif()
  olv_regular("${path}" plain)
  if(NOT plain)
    string(APPEND changed "${path}\n")
    continue()
  endif()
  olv_checksum("${path}" now)
  if(now STREQUAL "")
    string(APPEND unread "${path}\n")
  elseif(now STREQUAL sum)
    string(APPEND remove "${path}\n")
  else()
    string(APPEND changed "${path}\n")
  endif()
endwhile()

# Before anything goes: whether this user may change every folder that a
# removal changes, and the manifest. Where not (an install as root, removed
# by the build's owner), nothing is removed and the files are named.
set(touched "")
foreach(kind remove kit_MIME kit_PROGRAMS kit_FOLDERS record)
  set(rest "${${kind}}")
  while(NOT rest STREQUAL "")
    olv_take_line(rest path)
    cmake_path(GET path PARENT_PATH folder)
    if(EXISTS "${folder}")
      olv_add_line(touched "${folder}")
    endif()
  endwhile()
endforeach()
if(NOT from STREQUAL "")
  olv_add_line(touched "${from}")
  olv_add_line(touched "${OLV_BUILD}")
endif()
# A folder on a file system mounted read-only is no one's to change until
# it is mounted again for writing: said as such, not as a matter of users.
set(closed "")
set(frozen "")
while(NOT touched STREQUAL "")
  olv_take_line(touched path)
  execute_process(COMMAND test -w "${path}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    execute_process(COMMAND findmnt --noheadings --output OPTIONS --target "${path}"
                    OUTPUT_VARIABLE options ERROR_QUIET)
    if(options MATCHES "(^|,)ro(,|\n|$)")
      string(APPEND frozen "${path}\n")
    else()
      string(APPEND closed "${path}\n")
    endif()
  endif()
endwhile()
if(NOT closed STREQUAL "" OR NOT frozen STREQUAL "" OR NOT unread STREQUAL "")
  set(files "${remove}${unread}")
  olv_lines("${files}" files)
  set(why "")
  set(then "")
  if(NOT frozen STREQUAL "")
    olv_lines("${frozen}" folders)
    string(APPEND why "these lie on a file system mounted read-only\n${folders}\n")
    string(APPEND then "Mount it for writing, then remove the kit again.\n")
  endif()
  if(NOT closed STREQUAL "")
    olv_lines("${closed}" folders)
    string(APPEND why "this user may not change\n${folders}\n")
  endif()
  if(NOT unread STREQUAL "")
    olv_lines("${unread}" unreadable)
    string(APPEND why "this user cannot read, to tell whether they changed since the install,\n${unreadable}\n")
  endif()
  if(NOT closed STREQUAL "" OR NOT unread STREQUAL "")
    if(from STREQUAL "")
      set(named "-DOLV_PREFIX=${OLV_PREFIX}")
    else()
      set(named "-DOLV_BUILD=${OLV_BUILD}")
    endif()
    string(APPEND then "Remove the kit as the user who installed it; for an install as root, as root:\n"
                       "  sudo cmake \"${named}\" -P \"${CMAKE_CURRENT_LIST_FILE}\"\n")
  endif()
  olv_fail("Nothing removed from ${prefix}: ${why}The files that could not be removed:\n${files}\n${then}")
endif()

message(STATUS "Removing the kit from ${prefix}")
olv_remove_files("${remove}" failed)
if(NOT failed STREQUAL "")
  olv_lines("${failed}" failed)
  olv_fail("The kit is removed from ${prefix} only in part: these files could not be removed:\n${failed}")
endif()

# Look-up files: those the install made go with it where nothing else needs
# them now (no other program's file type, no other desktop entry); the rest
# are refreshed without the kit, as the install refreshed them
# (olv_refresh_look_ups). A refresh that cannot be done fails the removal
# at its end, once all else is done.
set(failed "")
olv_entries("${share}/mime/packages" others)
olv_has_line("${kit_MIME}" "${share}/mime/mime.cache" made)
if(made AND others STREQUAL "")
  set(rest "${kit_MIME}")
  set(files "")
  while(NOT rest STREQUAL "")
    olv_take_line(rest path)
    if(NOT IS_DIRECTORY "${path}" OR IS_SYMLINK "${path}")
      string(APPEND files "${path}\n")
    endif()
  endwhile()
  olv_remove_files("${files}" failed)
endif()
olv_entries("${share}/applications" entries RECURSE)
if(NOT kit_PROGRAMS STREQUAL "" AND NOT entries MATCHES "\\.desktop\n")
  olv_remove_files("${kit_PROGRAMS}" unremoved)
  string(APPEND failed "${unremoved}")
endif()
if(NOT failed STREQUAL "")
  olv_lines("${failed}" failed)
  olv_fail("The kit's files are removed from ${prefix}, but these look-up files it made could not be:\n${failed}")
endif()
olv_refresh_look_ups("${share}" undone)
# The folders of the kit's types, which a refresh leaves behind empty; those
# that hold other programs' types stay.
olv_remove_empty("${kit_MIME}" left)

# The folders the install made, once empty: first all but the record's own,
# which goes after the record.
olv_remove_empty("${kit_FOLDERS}" left)
olv_sort_left("${left}" kept failed)
if(NOT failed STREQUAL "")
  olv_lines("${failed}" failed)
  olv_fail("The kit's files are removed from ${prefix}, but these empty folders it made could not be:\n${failed}")
endif()
file(REMOVE "${record}")
if(EXISTS "${record}")
  olv_fail("The kit's files are removed from ${prefix}, but not its record")
endif()
olv_remove_empty("${kept}" left)
olv_sort_left("${left}" kept failed)
if(NOT failed STREQUAL "")
  olv_lines("${failed}" failed)
  message(SEND_ERROR "The kit is removed from ${prefix} and its record too, but these empty folders it "
                     "made could not be removed:\n${failed}")
endif()

# The manifest now lists the install before, or goes. Named by its prefix,
# the install before is only told.
set(previous "${kit_PREVIOUS}")
if(from STREQUAL "")
  olv_regular("${previous}" plain)
  if(plain AND NOT previous STREQUAL record)
    olv_record_lines("${previous}" earlier)
    message(STATUS "The install before it, into ${earlier_PREFIX}, is still there; to remove it too: "
                   "cmake \"-DOLV_PREFIX=${earlier_PREFIX}\" -P \"${CMAKE_CURRENT_LIST_FILE}\"")
  endif()
elseif(NOT previous STREQUAL "" AND EXISTS "${previous}" AND NOT previous STREQUAL record)
  olv_read_record("${previous}" earlier)
  set(listed "")
  while(NOT earlier_FILES STREQUAL "")
    olv_take_line(earlier_FILES line)
    olv_file_line("${line}" sum path)
    string(APPEND listed "${path}\n")
  endwhile()
  file(WRITE "${from}" "${listed}${previous}")
  message(STATUS "Next to remove: the install the record ${previous} names")
else()
  file(REMOVE "${from}")
endif()

if(NOT changed STREQUAL "" OR NOT kept STREQUAL "")
  set(said "")
  if(NOT changed STREQUAL "")
    olv_lines("${changed}" files)
    string(APPEND said "Kept, as they changed since the install or are no plain file now (remove them by hand if they are no longer "
                       "wanted):\n${files}\n")
  endif()
  if(NOT kept STREQUAL "")
    olv_lines("${kept}" folders)
    string(APPEND said "Kept, as they hold what the install did not put there:\n${folders}\n")
  endif()
  message(WARNING "${said}")
endif()
if(NOT undone STREQUAL "")
  olv_lines("${undone}" undone)
  message(FATAL_ERROR "The kit's files are removed from ${prefix}, but the desktop's look-up files under "
                      "${share} are not refreshed, and may still name its file type and its programs:\n"
                      "${undone}\nRun each of these once it can run.")
endif()
message(STATUS "Removed the kit from ${prefix}")
