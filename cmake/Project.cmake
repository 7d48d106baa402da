# Shared build settings: warnings on for our own code, and one helper per
# kind of target so every folder builds the same way.

set(OLV_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-qual
    -Wformat=2 -Wimplicit-fallthrough)
# A local that hides another local: each compiler names the warning its way.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND OLV_WARNINGS -Wshadow=local)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(APPEND OLV_WARNINGS -Wshadow)
endif()
# Warnings stop the build in the test command and in CI (scripts/common.sh
# turns this on), not in a plain configure: a newer compiler's new warning
# must not fail a distribution's build.
option(OLV_WERROR "Treat warnings as errors" OFF)
if(OLV_WERROR)
  list(APPEND OLV_WARNINGS -Werror)
endif()

# Qt's headers, parsed once per build folder rather than in every unit:
# most of a unit's time went to them. The set is made by one target of its
# own and taken over (REUSE_FROM) by every library, program and suite that
# links Qt Widgets, all of which build with the same flags; code without
# widgets (ftp/, pagetext/) sees only the headers it includes. Only Qt's
# headers are in the set: ours change too often, and Qt Test's depend on
# the folder of the suite.
option(OLV_PCH "Precompile Qt's headers" ON)
set(OLV_PCH_HEADERS
    <QtCore/QByteArray> <QtCore/QDir> <QtCore/QFile> <QtCore/QFileInfo> <QtCore/QHash> <QtCore/QList>
    <QtCore/QObject> <QtCore/QPointer> <QtCore/QProcess> <QtCore/QRegularExpression> <QtCore/QStandardPaths>
    <QtCore/QString> <QtCore/QStringList> <QtCore/QTemporaryDir> <QtCore/QTimer> <QtCore/QUrl>
    <QtGui/QAction> <QtGui/QPainter> <QtGui/QShowEvent>
    <QtWidgets/QApplication> <QtWidgets/QCheckBox> <QtWidgets/QComboBox> <QtWidgets/QDialog>
    <QtWidgets/QGridLayout> <QtWidgets/QGroupBox> <QtWidgets/QHBoxLayout> <QtWidgets/QLabel>
    <QtWidgets/QLineEdit> <QtWidgets/QListWidget> <QtWidgets/QPlainTextEdit> <QtWidgets/QPushButton>
    <QtWidgets/QRadioButton> <QtWidgets/QTabBar> <QtWidgets/QTreeWidget> <QtWidgets/QVBoxLayout>
    <QtWidgets/QWidget>
    <functional> <memory> <optional>)
# olv_make_pch(): the target that makes them, called once the build's
# options (the sanitizers') are all set. It defines no macro of ours: a
# macro defined when the headers were made must be defined wherever they
# are used (-Winvalid-pch, an error here, says so).
function(olv_make_pch)
  if(NOT OLV_PCH)
    return()
  endif()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/olv_pch.cpp
       CONTENT "// The unit that Qt's precompiled headers are made with.\n")
  add_library(olv_pch OBJECT ${CMAKE_BINARY_DIR}/olv_pch.cpp)
  # Nothing of its own to moc: no moc step, and no unit of moc's output.
  set_target_properties(olv_pch PROPERTIES AUTOMOC OFF)
  target_link_libraries(olv_pch PRIVATE Qt6::Widgets)
  target_compile_options(olv_pch PRIVATE ${OLV_WARNINGS})
  target_precompile_headers(olv_pch PRIVATE ${OLV_PCH_HEADERS})
endfunction()

# olv_use_pch(<target> <link>...): the target takes the precompiled Qt
# headers when what it links brings Qt Widgets, directly or through our
# own libraries.
function(olv_use_pch target)
  if(NOT TARGET olv_pch)
    return()
  endif()
  set(queue ${ARGN})
  set(seen "")
  while(queue)
    list(POP_FRONT queue link)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(link IN_LIST seen OR NOT TARGET ${link})
      continue()
    endif()
    list(APPEND seen ${link})
    if(link STREQUAL "Qt6::Widgets")
      target_precompile_headers(${target} REUSE_FROM olv_pch)
      return()
    endif()
    get_target_property(links ${link} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND queue ${links})
    endif()
  endwhile()
endfunction()

# olv_light_moc_unit(<target>): the unit of moc's output that CMake adds to
# a program or suite is all but empty (their sources include their own moc
# output), and loading the precompiled headers cost it as much as a real
# unit: it is built without them.
function(olv_light_moc_unit target)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
                              TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# olv_unity(<target>): the target's files compiled a few to a unit where
# OLV_UNITY is on. A file that must stay apart (one whose code loads a
# library only when it is needed: merged, a program that links the unit
# would load that library at start) sets SKIP_UNITY_BUILD_INCLUSION.
function(olv_unity target)
  if(NOT OLV_UNITY)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # GCC warns of a type with a member from an unnamed namespace when the
  # type is in an included file, as if it were a header's; in a merged unit
  # every file is included, and the warning tells nothing.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

# Include folders. No target sees the whole source tree: a library sees its
# own folder (build/olv-include/<name>-own/<folder> links to it), and others
# see only the headers it names public (build/olv-include/<name>/<folder>/,
# one link per header). Both keep the "<folder>/<file>.h" include paths.
set(OLV_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/olv-include)

# olv_expose(<target> FOLDER <folder> OWN <dir> PUBLIC_HEADERS <h>... | ALL):
# the include folders of a target whose headers live in <folder>.
function(olv_expose target)
  cmake_parse_arguments(ARG "" "FOLDER;OWN" "PUBLIC_HEADERS" ${ARGN})
  set(public ${OLV_INCLUDE_ROOT}/${target})
  file(REMOVE_RECURSE ${public})
  file(MAKE_DIRECTORY ${public}/${ARG_FOLDER})
  if(ARG_PUBLIC_HEADERS STREQUAL "ALL")
    file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR}/${ARG_FOLDER} CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${ARG_FOLDER}/*.h)
  else()
    set(headers ${ARG_PUBLIC_HEADERS})
  endif()
  foreach(header ${headers})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${ARG_FOLDER}/${header})
      message(FATAL_ERROR "${target}: public header ${ARG_FOLDER}/${header} does not exist")
    endif()
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${ARG_FOLDER}/${header} ${public}/${ARG_FOLDER}/${header} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${public})
    return()
  endif()
  target_include_directories(${target} PUBLIC ${public})
  if(ARG_OWN)
    target_include_directories(${target} PRIVATE ${ARG_OWN})
    set_property(TARGET ${target} PROPERTY OLV_OWN_INCLUDE ${ARG_OWN})
  endif()
endfunction()

# olv_own_folder(<var> <target> <folder>): the include folder through which
# <target>'s own sources, and its tests, see all of <folder>.
function(olv_own_folder var target folder)
  set(own ${OLV_INCLUDE_ROOT}/${target}-own)
  get_filename_component(parent ${own}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${own}/${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${own}/${folder} SYMBOLIC)
  endif()
  set(${var} ${own} PARENT_SCOPE)
endfunction()

# olv_library(<name> SOURCES ... [FOLDER <folder>] PUBLIC_HEADERS <h>... | ALL
#             [LIBS ...] [PRIVATE_LIBS ...]): a static library whose headers
# live in <folder> (by default the current one). LIBS are part of its
# interface, PRIVATE_LIBS only of its code.
function(olv_library name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;LIBS;PRIVATE_LIBS;PUBLIC_HEADERS" ${ARGN})
  if(NOT ARG_FOLDER)
    file(RELATIVE_PATH ARG_FOLDER ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT DEFINED ARG_PUBLIC_HEADERS)
    message(FATAL_ERROR "olv_library(${name}): name the headers that other targets may "
                        "include with PUBLIC_HEADERS (or ALL)")
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  olv_own_folder(own ${name} ${ARG_FOLDER})
  olv_expose(${name} FOLDER ${ARG_FOLDER} OWN ${own} PUBLIC_HEADERS ${ARG_PUBLIC_HEADERS})
  target_compile_options(${name} PRIVATE ${OLV_WARNINGS})
  target_compile_definitions(${name} PUBLIC OLV_VERSION="${PROJECT_VERSION}")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  olv_use_pch(${name} ${ARG_LIBS} ${ARG_PRIVATE_LIBS})
  olv_unity(${name})
endfunction()

# olv_header_library(<name> HEADERS <h>... [LIBS ...]): headers of the
# current folder that others use without linking the folder's library.
function(olv_header_library name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LIBS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(${name} INTERFACE)
  olv_expose(${name} FOLDER ${folder} PUBLIC_HEADERS ${ARG_HEADERS})
  target_link_libraries(${name} INTERFACE ${ARG_LIBS})
endfunction()

# The own include folders of the libraries in <libs> that have one: a test
# or program sees the inside of the libraries it names.
function(olv_see_inside target)
  foreach(lib ${ARGN})
    if(NOT TARGET ${lib})
      message(FATAL_ERROR "${target}: no library ${lib} to see inside")
    endif()
    get_target_property(own ${lib} OLV_OWN_INCLUDE)
    if(own)
      target_include_directories(${target} PRIVATE ${own})
    endif()
  endforeach()
endfunction()

# olv_program(<name> SOURCES ... LIBS ...): an executable in build/bin.
# Where OLV_PROGRAMS_UNLINKED is set, the program is compiled, and so
# checked, but not linked.
function(olv_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(OLV_PROGRAMS_UNLINKED)
    add_library(${name} OBJECT ${ARG_SOURCES})
  else()
    add_executable(${name} ${ARG_SOURCES})
  endif()
  target_compile_options(${name} PRIVATE ${OLV_WARNINGS})
  # A shared library that nothing in the program calls is not loaded at its
  # start (each one costs start-up time in the dynamic loader).
  target_link_options(${name} PRIVATE LINKER:--as-needed)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  olv_use_pch(${name} ${ARG_LIBS})
  olv_light_moc_unit(${name})
  olv_unity(${name})
endfunction()

# olv_test_program(<name> SOURCES ... LIBS ...): a program of Qt Test
# suites, in build/tests.
function(olv_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${OLV_WARNINGS})
  # A suite's own code is built to check, not to be fast: where the build
  # optimises (-O2), -O1 compiles it in some two thirds of the time.
  target_compile_options(${name} PRIVATE $<$<CONFIG:Release,RelWithDebInfo>:-O1>)
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  olv_use_pch(${name} ${ARG_LIBS})
  olv_light_moc_unit(${name})
  olv_unity(${name})
  olv_see_inside(${name} ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()

# olv_suite(<name> LABEL <area> COMMAND <program> [<argument>...]
#           [TIMEOUT s]): a suite run by CTest offscreen, labelled with the
# folder it tests.
function(olv_suite name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "COMMAND" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "olv_suite(${name}) needs a LABEL")
  endif()
  # The longest suites (the program's start-up and dialogs, a mail sent)
  # take up to a minute on two cores: ten times that, so that a busy machine
  # fails none, while a suite that hangs still ends.
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  # Each suite has settings, data, cache and runtime folders of its own
  # under build/test-home, emptied at the start of every run: no test
  # touches the user's own settings or single-instance locks.
  set(home ${OLV_TEST_HOME}/${name})
  set(env "QT_QPA_PLATFORM=offscreen;OLV_SOURCE_DIR=${CMAKE_SOURCE_DIR};OLV_BIN_DIR=${CMAKE_BINARY_DIR}/bin;XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_CACHE_HOME=${home}/cache;XDG_RUNTIME_DIR=${home}-runtime")
  if(OLV_SANITIZE)
    # Sanitized code runs a few times slower; a leak fails the suite at exit.
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
    list(APPEND env ${OLV_SANITIZER_ENV})
  endif()
  # Qt Test's own limit for a test function (300 s unless told) is CTest's.
  math(EXPR function_timeout "${ARG_TIMEOUT} * 1000")
  list(APPEND env "QTEST_FUNCTION_TIMEOUT=${function_timeout}")
  set_tests_properties(${name} PROPERTIES
    LABELS ${ARG_LABEL}
    TIMEOUT ${ARG_TIMEOUT}
    FIXTURES_REQUIRED olv_test_home
    ENVIRONMENT "${env}")
endfunction()

# olv_test(<name> LABEL <area> SOURCES ... LIBS ... [TIMEOUT s]): a suite
# with a program of its own, for one that a folder's program cannot hold.
function(olv_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  olv_test_program(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  set(timeout "")
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  olv_suite(${name} LABEL ${ARG_LABEL} ${timeout} COMMAND ${name})
endfunction()

# What the sanitizers are told in every suite of the sanitized build: stop at
# the first fault, check for leaks at exit, and ignore only the leaks listed
# in tests/leak-suppressions.txt (each inside Qt or QScintilla, with its
# reason).
set(OLV_SANITIZER_ENV
    "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/leak-suppressions.txt:print_suppressions=0"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

set(OLV_TEST_HOME ${CMAKE_BINARY_DIR}/test-home)
# olv_test_home_fixture(): the set-up step that every suite requires; called
# once, after enable_testing().
function(olv_test_home_fixture)
  add_test(NAME olv_test_home
           COMMAND ${CMAKE_COMMAND} -DDIR=${OLV_TEST_HOME} -P ${CMAKE_SOURCE_DIR}/cmake/ResetTestHome.cmake)
  set_tests_properties(olv_test_home PROPERTIES FIXTURES_SETUP olv_test_home)
endfunction()

# olv_folder_library(<name> PUBLIC_HEADERS <h>... | ALL [LIBS ...]
#                    [PRIVATE_LIBS ...] [EXCLUDE <file>...]): the library of
# one folder from every .cpp and .h directly in it but the excluded ones
# (sub-folders hold programs, not library code).
function(olv_folder_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;PRIVATE_LIBS;PUBLIC_HEADERS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(NOT sources MATCHES "\\.cpp")
    message(FATAL_ERROR "olv_folder_library(${name}): no .cpp file in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  if(NOT DEFINED ARG_PUBLIC_HEADERS)
    message(FATAL_ERROR "olv_folder_library(${name}): name the headers that other targets "
                        "may include with PUBLIC_HEADERS (or ALL)")
  endif()
  olv_library(${name} SOURCES ${sources} LIBS ${ARG_LIBS} PRIVATE_LIBS ${ARG_PRIVATE_LIBS}
              PUBLIC_HEADERS ${ARG_PUBLIC_HEADERS})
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

# olv_folder_tests(<label> LIBS ... [TIMEOUT s]): one suite per tst_*.cpp
# in the current folder, named <label>_<name>, all in one program
# (<label>_suites, tests/support/Suites.h): the folder's units are linked
# once, not once per suite. Other .cpp files in the folder are shared by its
# suites.
function(olv_folder_tests label)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
  file(GLOB suites CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  if(NOT suites)
    message(FATAL_ERROR "olv_folder_tests(${label}): no tst_*.cpp in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  file(GLOB shared CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(REMOVE_ITEM shared ${suites})
  set(program ${label}_suites)
  olv_test_program(${program} SOURCES ${suites} ${shared} LIBS testsupport_main ${ARG_LIBS})
  set(timeout "")
  if(ARG_TIMEOUT)
    set(timeout TIMEOUT ${ARG_TIMEOUT})
  endif()
  foreach(suite ${suites})
    get_filename_component(base ${suite} NAME_WE)
    string(REGEX REPLACE "^tst_" "" base ${base})
    olv_suite(${label}_${base} LABEL ${label} ${timeout} COMMAND ${program} ${base})
  endforeach()
endfunction()
