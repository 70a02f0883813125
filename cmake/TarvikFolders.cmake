# tarvik_add_subfolders(): adds every direct subfolder of the current source
# folder that has a CMakeLists.txt, in name order.
macro(tarvik_add_subfolders)
  file(GLOB tarvik_children CONFIGURE_DEPENDS LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT tarvik_children)
  foreach(child IN LISTS tarvik_children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endmacro()
