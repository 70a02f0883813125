# Unity batches for the test programs: TARVIK_UNITY_BATCH=N (tools/build-lib.sh
# sets 8 for continuous integration) compiles each test program's units N at
# a time, as one unit that includes them in name order, so the headers they
# share (the project's own, the standard library's, GoogleTest's templates)
# are parsed and instantiated once per batch instead of once per unit. 0
# (the default) compiles every unit on its own, which keeps developer
# rebuilds small and checks that each unit names what it needs.
#
# A batch names its units relative to the source tree (an include folder of
# every target), so that a batch's text is the same in every clone and
# ccache can reuse it in a fresh clone elsewhere. Units of one batch share
# their file-local names: two test units of one program must not define the
# same name in an anonymous namespace or as a static function.
#
# A batch hides a unit that leans on a header an earlier unit of its batch
# included, so every unit that follows another in its batch is also checked
# on its own (tarvik_check_units_alone): compiled with its program's flags up
# to the end of semantic analysis only (tools/compile-alone), which ccache
# keeps like any other compile. The host tree checks the portable units, the
# windows tree the *_win32 ones, which only it has. With clang the check of
# a unit costs about a fifth of the unit's share of its batch; GCC's front
# end is several times dearer, a few seconds for a unit that includes the
# application's headers. The libraries' units are never batched.
set(TARVIK_UNITY_BATCH 0 CACHE STRING "Test units per unity batch (0: no batches)")

# tarvik_check_units_alone(SUITE UNITS...): the object library SUITE_alone,
# which compiles UNITS as SUITE would, each on its own, and generates nothing.
function(tarvik_check_units_alone suite)
  if(NOT ARGN)
    return()
  endif()
  set(check ${suite}_alone)
  add_library(${check} OBJECT ${ARGN})
  get_target_property(links ${suite} LINK_LIBRARIES)
  target_link_libraries(${check} PRIVATE ${links})
  foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES)
    get_target_property(values ${suite} ${property})
    if(values)
      set_property(TARGET ${check} APPEND PROPERTY ${property} ${values})
    endif()
  endforeach()
  get_target_property(dependencies ${suite} MANUALLY_ADDED_DEPENDENCIES)
  if(dependencies)
    add_dependencies(${check} ${dependencies})
  endif()
  tarvik_use_test_framework_pch(${check})
  set_property(TARGET ${check} PROPERTY CXX_COMPILER_LAUNCHER
    ${PROJECT_SOURCE_DIR}/tools/compile-alone ${CMAKE_CXX_COMPILER_LAUNCHER})
endfunction()

# Called once every folder is configured, so that the sources
# tarvik_shared_test_source takes out of a program are left out here too.
function(tarvik_make_unity_batches)
  get_property(suites GLOBAL PROPERTY TARVIK_TEST_SUITES)
  foreach(suite IN LISTS suites)
    get_target_property(sources ${suite} SOURCES)
    set(units)
    set(others)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.cpp$" AND IS_ABSOLUTE "${source}")
        list(APPEND units ${source})
      else()
        list(APPEND others ${source})
      endif()
    endforeach()
    list(LENGTH units count)
    if(count LESS 2)
      continue()
    endif()
    set(batches)
    set(alone)
    set(text)
    set(in_batch 0)
    set(index 0)
    foreach(unit IN LISTS units)
      if(in_batch GREATER 0 AND (NOT TARVIK_WINDOWS OR unit MATCHES "_win32(_test)?\\.cpp$"))
        list(APPEND alone ${unit})
      endif()
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${unit})
      string(APPEND text "#include \"${relative}\"\n")
      math(EXPR in_batch "${in_batch} + 1")
      if(in_batch EQUAL TARVIK_UNITY_BATCH)
        set(batch ${CMAKE_BINARY_DIR}/unity/${suite}_${index}.cpp)
        file(CONFIGURE OUTPUT ${batch} CONTENT "${text}")
        list(APPEND batches ${batch})
        math(EXPR index "${index} + 1")
        set(text)
        set(in_batch 0)
      endif()
    endforeach()
    if(in_batch GREATER 0)
      set(batch ${CMAKE_BINARY_DIR}/unity/${suite}_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${text}")
      list(APPEND batches ${batch})
    endif()
    set_property(TARGET ${suite} PROPERTY SOURCES ${batches} ${others})
    tarvik_check_units_alone(${suite} ${alone})
  endforeach()
endfunction()
if(TARVIK_UNITY_BATCH GREATER 1)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvik_make_unity_batches)
endif()
