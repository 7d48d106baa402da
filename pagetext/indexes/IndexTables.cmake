# olv_index_tables(<variable>): the C++ sources of the encodings' tables,
# made from the index files beside this file by MakeIndexTables, which
# checks them on the way; <variable> is set to the list.
function(olv_index_tables variable)
  set(folder ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  if(NOT TARGET pagetext_make_index_tables)
    add_executable(pagetext_make_index_tables ${folder}/MakeIndexTables.cpp)
    set_target_properties(pagetext_make_index_tables PROPERTIES
                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  file(GLOB indexes CONFIGURE_DEPENDS ${folder}/index-*.txt)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/index-tables)
  set(sources "")
  foreach(index ${indexes})
    get_filename_component(name ${index} NAME_WE)
    string(REPLACE "index-" "" name ${name})
    string(REPLACE "-" "_" name ${name})
    list(APPEND sources ${out}/index-${name}.cpp)
  endforeach()
  add_custom_command(OUTPUT ${sources}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND pagetext_make_index_tables ${out} ${indexes}
    DEPENDS pagetext_make_index_tables ${indexes}
    COMMENT "Making the encodings' tables from their index files"
    VERBATIM)
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()
