# Which library may use which: read from the "May use" column of the
# README's folder map, the one place that says it, and checked against what
# each folder's libraries link.
#
# A row names its folders in its first column (`tags/`, `jstree/`) and
# what they may use in that column, separated by commas: other folders,
# "Qt" (any Qt module), "Qt <Module>" (that module alone), or an outside
# library of the list below, each perhaps with a note in brackets
# ("libcurl (loaded at run time)"). A folder may also use what those may
# use in turn. Using a library is linking it or taking its headers (its
# target's include folders); every target of the folder is checked: its
# libraries, modules and the tools it builds with.

# The outside libraries a row may name, with their imported targets.
set(OLV_OUTSIDE_LIBRARIES libjpeg=JPEG::JPEG Fontconfig=Fontconfig::Fontconfig
    QScintilla=QScintilla::QScintilla libcurl=CURL::libcurl uchardet=uchardet::uchardet
    ICU=ICU::i18n)

# olv_read_uses(<table> <prefix>): reads the folder map in <table> (the
# README). Sets <prefix>_FOLDERS to the folders that have a row and
# <prefix>_<folder> to the names in that row's "May use" column.
function(olv_read_uses table prefix)
  if(NOT EXISTS "${table}")
    message(FATAL_ERROR "${table}: no such file to read which library may use which")
  endif()
  # Lines of the file, with what would split or join them as a CMake list
  # (only ever in the descriptions) made blanks.
  file(READ "${table}" text)
  string(REGEX REPLACE "[][;]" " " text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  list(FILTER lines INCLUDE REGEX "^\\|")
  set(column -1)
  set(folders "")
  foreach(line IN LISTS lines)
    # Markdown cells, without the outer bars.
    string(REGEX REPLACE "^\\|(.*)\\|[ \t]*$" "\\1" cells "${line}")
    string(REPLACE "|" ";" cells "${cells}")
    if(column EQUAL -1)
      set(index 0)
      foreach(cell IN LISTS cells)
        string(STRIP "${cell}" cell)
        if(cell STREQUAL "May use")
          set(column ${index})
        endif()
        math(EXPR index "${index} + 1")
      endforeach()
      continue()
    endif()
    list(LENGTH cells count)
    if(count LESS_EQUAL column)
      continue()
    endif()
    list(GET cells 0 first)
    list(GET cells ${column} uses)
    string(REGEX MATCHALL "`[A-Za-z0-9_.-]+/`" named "${first}")
    string(REPLACE "," ";" uses "${uses}")
    set(names "")
    foreach(name IN LISTS uses)
      string(REGEX REPLACE "\\([^)]*\\)" "" name "${name}")
      string(STRIP "${name}" name)
      if(NOT name STREQUAL "")
        list(APPEND names "${name}")
      endif()
    endforeach()
    foreach(folder IN LISTS named)
      string(REGEX REPLACE "^`(.*)/`$" "\\1" folder "${folder}")
      list(APPEND folders ${folder})
      set(${prefix}_${folder} "${names}" PARENT_SCOPE)
    endforeach()
  endforeach()
  if(column EQUAL -1)
    message(FATAL_ERROR "${table}: no table with a \"May use\" column")
  endif()
  set(${prefix}_FOLDERS "${folders}" PARENT_SCOPE)
endfunction()

# olv_check_uses(TABLE <readme> FOLDERS <folder>... [ROOT <dir>]): stops
# the configuration when a target defined in one of <folders> (under
# <dir>, by default the source tree: a library, a module, a tool) links or
# takes the headers of something that the folder's row does not let it
# use, directly or through another target of its own folder. Every folder
# needs a row. The targets of other folders are checked on their own rows.
function(olv_check_uses)
  cmake_parse_arguments(ARG "" "TABLE;ROOT" "FOLDERS" ${ARGN})
  if(NOT ARG_ROOT)
    set(ARG_ROOT ${CMAKE_SOURCE_DIR})
  endif()
  olv_read_uses("${ARG_TABLE}" uses)
  # An edit of the table checks again.
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_TABLE})
  foreach(folder IN LISTS ARG_FOLDERS)
    if(NOT folder IN_LIST uses_FOLDERS)
      message(FATAL_ERROR "${ARG_TABLE} has no row for ${folder}/: its \"May use\" column says "
                          "which libraries ${folder} may link")
    endif()
  endforeach()
  foreach(pair IN LISTS OLV_OUTSIDE_LIBRARIES)
    string(REGEX REPLACE "=.*" "" name "${pair}")
    string(REGEX REPLACE "^[^=]*=" "" target "${pair}")
    set(outside_${name} ${target})
  endforeach()

  foreach(folder IN LISTS ARG_FOLDERS)
    # What the folder may use: its row's names, and theirs in turn.
    set(allowed "")
    set(queue ${uses_${folder}})
    while(queue)
      list(POP_FRONT queue name)
      if(name IN_LIST allowed)
        continue()
      endif()
      if(NOT name IN_LIST uses_FOLDERS AND NOT DEFINED outside_${name} AND NOT name MATCHES "^Qt( |$)")
        message(FATAL_ERROR "${ARG_TABLE}: ${folder}/ may use \"${name}\", which is neither a folder "
                            "of the table, Qt, nor an outside library the check knows")
      endif()
      list(APPEND allowed "${name}")
      if(name IN_LIST uses_FOLDERS)
        list(APPEND queue ${uses_${name}})
      endif()
    endwhile()
    string(REPLACE ";" ", " said "${uses_${folder}}")
    if(said STREQUAL "")
      set(said "nothing")
    endif()

    get_property(own DIRECTORY ${ARG_ROOT}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(library IN LISTS own)
      get_target_property(type ${library} TYPE)
      if(NOT type MATCHES "^((STATIC|SHARED|MODULE|OBJECT|INTERFACE)_LIBRARY|EXECUTABLE)$")
        continue()
      endif()
      # The library and the targets of its own folder it links (its
      # resources, say) are one: their links are its links.
      set(seen "")
      set(queue ${library})
      while(queue)
        list(POP_FRONT queue current)
        if(current IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(type ${current} TYPE)
        set(links "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
          get_target_property(direct ${current} LINK_LIBRARIES)
          if(direct)
            list(APPEND links ${direct})
          endif()
        endif()
        get_target_property(iface ${current} INTERFACE_LINK_LIBRARIES)
        if(iface)
          list(APPEND links ${iface})
        endif()
        # Headers taken from another target ($<TARGET_PROPERTY:x,
        # INTERFACE_INCLUDE_DIRECTORIES>, for a library loaded at run time)
        # are a use of it, as a link is.
        set(headers "")
        foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
          if(type STREQUAL "INTERFACE_LIBRARY" AND property STREQUAL "INCLUDE_DIRECTORIES")
            continue()
          endif()
          get_target_property(dirs ${current} ${property})
          if(dirs)
            string(REGEX MATCHALL "\\$<TARGET_PROPERTY:[^,>]+,INTERFACE_INCLUDE_DIRECTORIES>" taken "${dirs}")
            foreach(take IN LISTS taken)
              string(REGEX REPLACE "^\\$<TARGET_PROPERTY:([^,>]+),.*$" "\\1" take "${take}")
              list(APPEND headers ${take})
            endforeach()
          endif()
        endforeach()
        list(APPEND links ${headers})
        foreach(link IN LISTS links)
          # A static library's private links show as $<LINK_ONLY:x>; Qt
          # links a library's resources through $<TARGET_NAME:x>.
          string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
          if(link MATCHES "\\$<TARGET_NAME:([^>]+)>")
            set(link ${CMAKE_MATCH_1})
          elseif(link MATCHES "\\$<")
            message(FATAL_ERROR "${library} links \"${link}\", which the check of the "
                                "table in ${ARG_TABLE} cannot read: name the target itself")
          endif()
          if(NOT TARGET ${link})
            message(FATAL_ERROR "${library} links \"${link}\", which is no target: "
                                "link an imported target that the table in ${ARG_TABLE} can name")
          endif()
          get_target_property(imported ${link} IMPORTED)
          set(ok FALSE)
          if(imported)
            foreach(name IN LISTS allowed)
              if(name STREQUAL "Qt" AND link MATCHES "^Qt6::")
                set(ok TRUE)
              elseif(name MATCHES "^Qt (.+)$")
                if(link STREQUAL "Qt6::${CMAKE_MATCH_1}")
                  set(ok TRUE)
                endif()
              elseif(DEFINED outside_${name} AND link STREQUAL "${outside_${name}}")
                set(ok TRUE)
              endif()
            endforeach()
          else()
            get_target_property(dir ${link} SOURCE_DIR)
            file(RELATIVE_PATH where ${ARG_ROOT} ${dir})
            if(where STREQUAL folder)
              list(APPEND queue ${link})
              set(ok TRUE)
            elseif(where IN_LIST allowed)
              set(ok TRUE)
            endif()
          endif()
          if(NOT ok)
            if(current STREQUAL library)
              set(through "")
            else()
              set(through " (through ${current})")
            endif()
            if(link IN_LIST headers)
              set(how "takes the headers of")
            else()
              set(how "links")
            endif()
            message(FATAL_ERROR "${library} ${how} ${link}${through}, which ${folder}/ may not use: "
                                "its row in ${ARG_TABLE} says ${said}, and what those may use")
          endif()
        endforeach()
      endwhile()
    endforeach()
  endforeach()
endfunction()
