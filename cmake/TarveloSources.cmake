# Collects the sources of one library from folders of the tree, so that adding a
# file to a folder needs no edit here.
function(tarvelo_collect_sources out)
  cmake_parse_arguments(ARG "" "" "DIRS" ${ARGN})
  set(result)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c
      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    list(APPEND result ${found})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()
