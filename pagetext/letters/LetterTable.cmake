# olv_letter_table(<variable>): the C++ source of the letter table, made
# from letters.txt beside this file by MakeLetterTable, which checks it on
# the way; <variable> is set to it.
function(olv_letter_table variable)
  set(folder ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  if(NOT TARGET pagetext_make_letter_table)
    add_executable(pagetext_make_letter_table ${folder}/MakeLetterTable.cpp)
    set_target_properties(pagetext_make_letter_table PROPERTIES
                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/letter-table.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND pagetext_make_letter_table ${folder}/letters.txt ${out}
    DEPENDS pagetext_make_letter_table ${folder}/letters.txt
    COMMENT "Making the letter table from letters.txt"
    VERBATIM)
  set(${variable} ${out} PARENT_SCOPE)
endfunction()
