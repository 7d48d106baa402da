# cmake -DSOURCE=<source tree> -DWORK=<scratch folder> -DFOLDERS=<a,b,...>
#       -DGENERATOR=<generator> -P BreakUses.cmake
# Configures the scratch project in uses/ once as the README's table has
# it, which must pass, then once for each case below, each breaking one
# rule, which must stop with the message it names.

# <folder>,<scope>,<link>, for every row, then what else the check must see:
# a link through a part of the folder's own, a library linked by a name
# that is no target, a folder without a row, a module and a build-time
# tool that link what the row does not name, headers taken from a library
# it does not name; and what it must let pass: the same of what it names.
set(breaks
  "platform,PUBLIC,editor"
  "editor,PRIVATE,commands"
  "services,INTERFACE,commands"
  "commands,PUBLIC,wizard"
  "wizard,PRIVATE,commands"
  "tags,PRIVATE,wizard"
  "jstree,PUBLIC,tags"
  "styles,PRIVATE,htmlwiz"
  "htmlwiz,PRIVATE,jswiz"
  "jswiz,PUBLIC,frame"
  "frame,PRIVATE,tovrix"
  "ftp,PRIVATE,Qt6::Widgets"
  "tovrix,PRIVATE,QScintilla::QScintilla")
set(expected
  "platform_lib links editor_lib, which platform/ may not use"
  "editor_lib links commands_lib, which editor/ may not use"
  "services_lib links commands_lib, which services/ may not use"
  "commands_lib links wizard_lib, which commands/ may not use"
  "wizard_lib links commands_lib, which wizard/ may not use"
  "tags_lib links wizard_lib, which tags/ may not use"
  "jstree_lib links tags_lib, which jstree/ may not use"
  "styles_lib links htmlwiz_lib, which styles/ may not use"
  "htmlwiz_lib links jswiz_lib, which htmlwiz/ may not use"
  "jswiz_lib links frame_lib, which jswiz/ may not use"
  "frame_lib links tovrix_lib, which frame/ may not use"
  "ftp_lib links Qt6::Widgets, which ftp/ may not use"
  "tovrix_lib links QScintilla::QScintilla, which tovrix/ may not use")
list(APPEND breaks "-DPART=tags,frame" "-DBREAK=tovrix,PRIVATE,qscintilla2_qt6" "-DEXTRA=extra")
list(APPEND expected "tags_lib links frame_lib \\(through tags_part\\), which tags/ may not use"
                     "tovrix_lib links \"qscintilla2_qt6\", which is no target"
                     "has no row for extra/")
list(APPEND breaks "-DOWN=MODULE,platform,editor" "-DOWN=TOOL,frame,tovrix" "-DOWN=HEADERS,ftp,libcurl")
list(APPEND expected "platform_module links editor_lib, which platform/ may not use"
                     "frame_tool links tovrix_lib, which frame/ may not use"
                     "ftp_lib takes the headers of CURL::libcurl, which ftp/ may not use")
set(passes "-DOWN=MODULE,platform,Qt" "-DOWN=TOOL,frame,platform" "-DOWN=HEADERS,platform,libcurl")

function(configure out result)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/uses -B ${WORK} -G ${GENERATOR}
            -DOLV_SOURCE=${SOURCE} -DFOLDERS=${FOLDERS} -DBREAK= -DPART= -DEXTRA= -DOWN= ${ARGN}
    OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE code)
  # The message, as one line.
  string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
  set(${out} "${output}" PARENT_SCOPE)
  set(${result} ${code} PARENT_SCOPE)
endfunction()

configure(output code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "The table as it stands does not configure:\n${output}")
endif()

set(failures "")
foreach(pass IN LISTS passes)
  configure(output code ${pass})
  if(NOT code EQUAL 0)
    string(APPEND failures "${pass}: stopped, though its row lets it:\n${output}\n")
  endif()
endforeach()
foreach(break message IN ZIP_LISTS breaks expected)
  if(NOT break MATCHES "^-D")
    set(break "-DBREAK=${break}")
  endif()
  configure(output code ${break})
  if(code EQUAL 0)
    string(APPEND failures "${break}: the configuration went on\n")
  elseif(NOT output MATCHES "${message}")
    string(APPEND failures "${break}: stopped, but not saying \"${message}\":\n${output}\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
