# Installing the kit: `cmake --install build [--prefix PREFIX]`, with
# DESTDIR for a package. Both programs go side by side into one program
# folder, where Quillomatic finds Tovrix by its file name; what else a
# program needs it finds from its own folder by a relative path fixed here,
# so any prefix works.
include(GNUInstallDirs)

# Every install rule is of this one component: the install test installs it
# by name, which leaves the build folder's install_manifest.txt (the list an
# installation is removed by) to the user's own installs.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME kit)

# The sound player module, in a folder of Quillomatic's own under the
# library folder, and the path from the program folder to it.
set(OLV_SOUND_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/quillomatic)
file(RELATIVE_PATH OLV_SOUND_MODULE_DIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/quillomatic)

# The programs' desktop ids: reverse-DNS names under the domain of the
# maker's web site, example.com, which claims no one's real domain.
set(OLV_DESKTOP_ID_ROOT com.example.olvendra)
set(OLV_ICON_SIZES 16 22 24 32 48 64 128 256)

# olv_program_icons(<name> TOOL <tool> [ARGS <arg>...]): the icon <name> at
# each size of the icon theme, drawn when the kit is built by <tool>, which
# links the program's own drawing code (run offscreen as
# `<tool> <arg>... FOLDER NAME SIZE...`), and installed into the theme.
function(olv_program_icons name)
  cmake_parse_arguments(ARG "" "TOOL" "ARGS" ${ARGN})
  set(folder ${CMAKE_BINARY_DIR}/icons)
  set(files "")
  foreach(size ${OLV_ICON_SIZES})
    set(file ${folder}/${size}x${size}/apps/${name}.png)
    list(APPEND files ${file})
    install(FILES ${file} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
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
    set(OLV_ENTRY_STAGE [[${CMAKE_BINARY_DIR}/desktop-entries]])
    include([[${CMAKE_SOURCE_DIR}/cmake/DesktopEntry.cmake]])")
endfunction()

# olv_install_desktop_caches(): last of all the install rules.
function(olv_install_desktop_caches)
  install(CODE "
    set(OLV_DATADIR [[${CMAKE_INSTALL_DATADIR}]])
    include([[${CMAKE_SOURCE_DIR}/cmake/DesktopCaches.cmake]])")
endfunction()
