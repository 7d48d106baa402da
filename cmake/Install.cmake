# Installing the kit: `cmake --install build [--prefix PREFIX]`, with
# DESTDIR for a package, and removing it again:
# `cmake --build build --target uninstall`. Both programs go side by side
# into one program folder, where Quillomatic finds Tovrix by its file name;
# what else a program needs it finds from its own folder by a relative path
# fixed here, so any prefix works.
include(GNUInstallDirs)

# The kit's install and removal steps, run by the install rules below.
set(OLV_INSTALL_SCRIPTS ${CMAKE_CURRENT_LIST_DIR})

# Every install rule is of this one component: the install test installs it
# by name, which leaves the build folder's install_manifest.txt (the list of
# the user's own last install) alone.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME kit)
# Folders an install makes are everyone's to read, whatever the umask of
# whoever installs. CMake's own mkdir still takes the umask off, so the
# install's last step sets them again (cmake/InstallFinish.cmake).
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The kit's own folder under the library folder: the sound player module,
# and the record of an install straight into a prefix, which the uninstall
# target reads. The paths from the program folder to it and to the data
# folder are compiled into the programs. A library folder given whole
# (which GNUInstallDirs allows) is taken relative to the prefix, so that it
# goes with the prefix an install is given, as the kit's other folders do;
# one outside the prefix could be neither recorded nor removed.
set(OLV_LIBRARY_DIR ${CMAKE_INSTALL_LIBDIR})
if(IS_ABSOLUTE "${OLV_LIBRARY_DIR}")
  cmake_path(IS_PREFIX CMAKE_INSTALL_PREFIX "${OLV_LIBRARY_DIR}" NORMALIZE inside)
  if(NOT inside)
    message(FATAL_ERROR "The library folder ${OLV_LIBRARY_DIR} lies outside the prefix "
                        "${CMAKE_INSTALL_PREFIX}: the kit installs into its prefix alone, which its "
                        "removal acts in. Give CMAKE_INSTALL_LIBDIR relative to the prefix (lib, lib64 ...).")
  endif()
  file(RELATIVE_PATH OLV_LIBRARY_DIR ${CMAKE_INSTALL_PREFIX} ${OLV_LIBRARY_DIR})
endif()
set(OLV_PRIVATE_INSTALL_DIR ${OLV_LIBRARY_DIR}/quillomatic)
set(OLV_SOUND_MODULE_INSTALL_DIR ${OLV_PRIVATE_INSTALL_DIR})
set(OLV_INSTALL_RECORD ${OLV_PRIVATE_INSTALL_DIR}/install-record.txt)
file(RELATIVE_PATH OLV_SOUND_MODULE_DIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/quillomatic)
file(RELATIVE_PATH OLV_DATA_DIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR})

# The programs' desktop ids: reverse-DNS names under the domain of the
# maker's web site, example.com, which claims no one's real domain.
set(OLV_DESKTOP_ID_ROOT com.example.olvendra)
set(OLV_ICON_SIZES 16 22 24 32 48 64 128 256)

# Removes the last install straight into a prefix (cmake/Uninstall.cmake).
# Each folder the kit installs into is named on it (olv_install_folder), so
# that an install knows which of them it made.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DOLV_BUILD=${CMAKE_BINARY_DIR} -P ${OLV_INSTALL_SCRIPTS}/Uninstall.cmake
  USES_TERMINAL
  VERBATIM)

# olv_install_folder(<folder>...): folders (relative to the prefix) that
# install rules put files into.
function(olv_install_folder)
  set_property(TARGET uninstall APPEND PROPERTY OLV_INSTALL_FOLDERS ${ARGN})
endfunction()

# The first install rule of all, before any file is in place: the prefix made
# whole, and which of the kit's folders are there already.
install(CODE "
  set(OLV_INSTALL_FOLDERS [[$<TARGET_PROPERTY:uninstall,OLV_INSTALL_FOLDERS>]])
  include([[${OLV_INSTALL_SCRIPTS}/InstallStart.cmake]])")

# olv_program_icons(<name> TOOL <tool> [ARGS <arg>...]): the icon <name> at
# each size of the icon theme and as a scalable picture, drawn when the kit
# is built by <tool>, which links the program's own drawing code (run
# offscreen as `<tool> <arg>... FOLDER NAME SIZE...`, writing
# FOLDER/scalable/apps/NAME.svg too), and installed into the theme.
function(olv_program_icons name)
  cmake_parse_arguments(ARG "" "TOOL" "ARGS" ${ARGN})
  set(folder ${CMAKE_BINARY_DIR}/icons)
  set(files "")
  foreach(size ${OLV_ICON_SIZES} scalable)
    if(size STREQUAL "scalable")
      set(theme scalable/apps)
      set(file ${folder}/${theme}/${name}.svg)
    else()
      set(theme ${size}x${size}/apps)
      set(file ${folder}/${theme}/${name}.png)
    endif()
    list(APPEND files ${file})
    install(FILES ${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${theme})
    olv_install_folder(${CMAKE_INSTALL_DATADIR}/icons/hicolor/${theme})
  endforeach()
  add_custom_command(OUTPUT ${files}
    # A sanitized build draws under the sanitizers too; leaks at the tool's
    # end are left to the suites, which check them.
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:${ARG_TOOL}> ${ARG_ARGS} ${folder} ${name} ${OLV_ICON_SIZES}
    DEPENDS ${ARG_TOOL}
    COMMENT "Drawing the icons of ${name}"
    VERBATIM)
  add_custom_target(${name}_icons ALL DEPENDS ${files})
endfunction()

# olv_install_program(<program> ID <desktop id> FOLDER <folder>): the
# program into the program folder, with its AppStream metainfo
# (<folder>/<id>.metainfo.xml) and its desktop entry (<folder>/<id>.desktop.in),
# whose Exec line is written when it is installed, for the prefix then given.
function(olv_install_program program)
  cmake_parse_arguments(ARG "" "ID;FOLDER" "" ${ARGN})
  get_filename_component(folder ${ARG_FOLDER} ABSOLUTE)
  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${folder}/${ARG_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(CODE "
    set(OLV_ENTRY_TEMPLATE [[${folder}/${ARG_ID}.desktop.in]])
    set(OLV_ENTRY_PROGRAM [[${CMAKE_INSTALL_BINDIR}/${program}]])
    set(OLV_ENTRY_FOLDER [[${CMAKE_INSTALL_DATADIR}/applications]])
    include([[${OLV_INSTALL_SCRIPTS}/DesktopEntry.cmake]])")
  olv_install_folder(${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_DATADIR}/metainfo
                     ${CMAKE_INSTALL_DATADIR}/applications)
endfunction()

# olv_install_finish(): last of all the install rules, once every file is in
# place: the folders made readable, the desktop's look-ups refreshed, and
# the install recorded for the uninstall target.
function(olv_install_finish)
  install(CODE "
    set(OLV_DATADIR [[${CMAKE_INSTALL_DATADIR}]])
    set(OLV_INSTALL_RECORD [[${OLV_INSTALL_RECORD}]])
    set(OLV_BUILD [[${CMAKE_BINARY_DIR}]])
    include([[${OLV_INSTALL_SCRIPTS}/InstallFinish.cmake]])")
endfunction()
