# Shared build settings: warnings on for our own code, and one helper per
# kind of target so every folder builds the same way.

set(OLV_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
    -Woverloaded-virtual -Wcast-qual -Wformat=2 -Wimplicit-fallthrough)
option(OLV_WERROR "Treat warnings as errors" ON)
if(OLV_WERROR)
  list(APPEND OLV_WARNINGS -Werror)
endif()

# olv_library(<name> SOURCES ... LIBS ...): the static library of one folder.
function(olv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${OLV_WARNINGS})
  target_compile_definitions(${name} PUBLIC OLV_VERSION="${PROJECT_VERSION}")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# olv_program(<name> SOURCES ... LIBS ...): an executable in build/bin.
function(olv_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${OLV_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# olv_test(<name> LABEL <area> SOURCES ... LIBS ... [TIMEOUT s]): a Qt Test
# suite run by CTest offscreen, labelled with the folder it tests.
function(olv_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "olv_test(${name}) needs a LABEL")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${OLV_WARNINGS})
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  # Each suite has settings, data, cache and runtime folders of its own
  # under build/test-home, emptied at the start of every run: no test
  # touches the user's own settings or single-instance locks.
  set(home ${OLV_TEST_HOME}/${name})
  set_tests_properties(${name} PROPERTIES
    LABELS ${ARG_LABEL}
    TIMEOUT ${ARG_TIMEOUT}
    FIXTURES_REQUIRED olv_test_home
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;OLV_SOURCE_DIR=${CMAKE_SOURCE_DIR};OLV_BIN_DIR=${CMAKE_BINARY_DIR}/bin;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}-runtime")
endfunction()

set(OLV_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
# olv_test_home_fixture(): the set-up step that every suite requires; called
# once, after enable_testing().
function(olv_test_home_fixture)
  add_test(NAME olv_test_home
           COMMAND ${CMAKE_COMMAND} -DDIR=${OLV_TEST_HOME} -P ${CMAKE_SOURCE_DIR}/cmake/ResetTestHome.cmake)
  set_tests_properties(olv_test_home PROPERTIES FIXTURES_SETUP olv_test_home)
endfunction()

# olv_folder_library(<name> LIBS ...): the library of one folder from every
# .cpp and .h directly in it (sub-folders hold programs, not library code).
function(olv_folder_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources MATCHES "\\.cpp")
    return() # no code in the folder yet
  endif()
  olv_library(${name} SOURCES ${sources} LIBS ${ARG_LIBS})
  # A file that appears in an existing build folder must reach moc too, and
  # moc's step only looks again when its stamp is gone: drop the stamp when
  # the folder's list of files changes.
  set(listfile ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.txt)
  string(REPLACE ";" "\n" listtext "${sources}")
  set(old "")
  if(EXISTS ${listfile})
    file(READ ${listfile} old)
  endif()
  if(NOT old STREQUAL listtext)
    file(WRITE ${listfile} "${listtext}")
    file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/timestamp)
  endif()
endfunction()

# olv_folder_tests(<label> LIBS ...): one test suite per tst_*.cpp in the
# current folder; other .cpp files in it are shared by all of its suites.
function(olv_folder_tests label)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
  file(GLOB suites CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB shared CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(REMOVE_ITEM shared ${suites})
  foreach(suite ${suites})
    get_filename_component(base ${suite} NAME_WE)
    string(REGEX REPLACE "^tst_" "" base ${base})
    set(tname ${label}_${base})
    if(ARG_TIMEOUT)
      olv_test(${tname} LABEL ${label} TIMEOUT ${ARG_TIMEOUT} SOURCES ${suite} ${shared} LIBS ${ARG_LIBS})
    else()
      olv_test(${tname} LABEL ${label} SOURCES ${suite} ${shared} LIBS ${ARG_LIBS})
    endif()
  endforeach()
endfunction()
