# cmake -DOLV_BUILD=<build folder> -P Uninstall.cmake, the uninstall target:
# removes the last install of the kit straight into a prefix, as its record
# (cmake/InstallFinish.cmake) says, and leaves the prefix as it was before:
# the files it added, then the desktop's look-up files (removed where that
# install made them and nothing else needs them, refreshed otherwise), then
# the folders it made, once empty. The build's manifest then names the
# install before it, if that is still there, which the next run removes.
# An install staged through DESTDIR has no record: its package removes it.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/DesktopCaches.cmake)

# The last install: of the records that the build's manifests name and that
# are still there, the one written last.
file(GLOB manifests "${OLV_BUILD}/install_manifest*.txt")
set(record "")
set(newest "")
foreach(manifest IN LISTS manifests)
  file(STRINGS "${manifest}" listed REGEX "/quillomatic/install-record.txt$")
  foreach(candidate IN LISTS listed)
    if(EXISTS "${candidate}")
      file(STRINGS "${candidate}" installed REGEX "^installed [0-9]+$")
      string(REGEX REPLACE "^installed " "" installed "${installed}")
      if(record STREQUAL "" OR installed STRGREATER newest)
        set(record "${candidate}")
        set(newest "${installed}")
        set(from "${manifest}")
      endif()
    endif()
  endforeach()
endforeach()
if(record STREQUAL "")
  message(FATAL_ERROR "No install of the kit to remove: no install manifest in ${OLV_BUILD} names "
                      "an install straight into a prefix that is still there")
endif()

set(files "")
set(folders "")
set(caches "")
set(previous "")
set(prefix "")
set(share "")
file(STRINGS "${record}" lines)
foreach(line IN LISTS lines)
  if(line MATCHES "^(file|folder|cache) (.+)$")
    list(APPEND ${CMAKE_MATCH_1}s "${CMAKE_MATCH_2}")
  elseif(line MATCHES "^(previous|prefix) (.+)$")
    set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  elseif(line MATCHES "^data (.+)$")
    set(share "${CMAKE_MATCH_1}")
  endif()
endforeach()
if(prefix STREQUAL "" OR share STREQUAL "")
  message(FATAL_ERROR "${record} is not the record of an install of the kit")
endif()
message(STATUS "Removing the kit from ${prefix}")

foreach(file IN LISTS files)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  endif()
endforeach()

# Look-up files: those the install made go with it unless another program's
# files need them now; those that were there before are made again without
# the kit.
file(GLOB others LIST_DIRECTORIES true "${share}/mime/packages/*")
set(made_mime "")
foreach(cache IN LISTS caches)
  string(FIND "${cache}" "${share}/mime/" at)
  if(at EQUAL 0)
    list(APPEND made_mime "${cache}")
  endif()
endforeach()
if(made_mime AND NOT others)
  message(STATUS "Removing: ${share}/mime's look-up files")
  file(REMOVE_RECURSE ${made_mime})
elseif(EXISTS "${share}/mime/mime.cache")
  olv_refresh_mime("${share}")
endif()
file(GLOB others "${share}/applications/*.desktop")
if("${share}/applications/mimeinfo.cache" IN_LIST caches AND NOT others)
  message(STATUS "Removing: ${share}/applications/mimeinfo.cache")
  file(REMOVE "${share}/applications/mimeinfo.cache")
elseif(EXISTS "${share}/applications/mimeinfo.cache")
  olv_refresh_applications("${share}")
endif()
olv_refresh_icons("${share}")
# A refresh leaves the folders of the kit's types behind, empty.
foreach(cache IN LISTS caches)
  file(GLOB inside LIST_DIRECTORIES true "${cache}/*")
  if(IS_DIRECTORY "${cache}" AND NOT inside)
    file(REMOVE_RECURSE "${cache}")
  endif()
endforeach()

file(REMOVE "${record}")
# Deepest first: a folder sorts after the folders above it.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  file(GLOB inside LIST_DIRECTORIES true "${folder}/*")
  if(IS_DIRECTORY "${folder}" AND NOT inside)
    message(STATUS "Removing: ${folder}")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()

# The manifest now lists the install before, or goes.
if(previous AND EXISTS "${previous}" AND NOT previous STREQUAL record)
  file(STRINGS "${previous}" listed REGEX "^file ")
  list(TRANSFORM listed REPLACE "^file " "")
  list(APPEND listed "${previous}")
  string(REPLACE ";" "\n" listed "${listed}")
  file(WRITE "${from}" "${listed}")
  message(STATUS "Next to remove: the install the record ${previous} names")
else()
  file(REMOVE "${from}")
endif()
