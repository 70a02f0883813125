# Unity batches: TARVIK_UNITY_BATCH=N (tools/build-lib.sh sets 8 for the
# windows tree of continuous integration; its host tree compiles at -O0,
# where a unit alone costs less than its share of a batch and its check
# together) compiles the units of each test program and each
# library N at a time, as one unit that includes them in name order, so the
# headers they share (the project's own, the standard library's, GoogleTest's
# templates) are parsed once per batch, and the inline functions and
# templates they share are instantiated and optimised once, instead of once
# per unit. 0 (the default) compiles every unit on its own, which keeps
# developer rebuilds small and checks that each unit names what it needs.
#
# A batch names its units relative to the source tree (an include folder of
# every target), so that a batch's text is the same in every clone and
# ccache can reuse it in a fresh clone elsewhere. Units of one batch share
# their file-local names: two units of one program or library must not
# define the same name in an anonymous namespace or as a static function, and
# a using-directive at namespace scope reaches the units after it (keep it
# inside the functions that need it). A clash shows as a compile error of the
# batch, never silently.
#
# A batch hides a unit that leans on a header an earlier unit of its batch
# included, so every unit that follows another in its batch is also checked
# on its own (tarvik_check_units_alone): compiled with its target's flags up
# to the end of semantic analysis only (tools/compile-alone), which ccache
# keeps like any other compile. A batched host tree checks the portable
# units (in continuous integration it compiles them one by one, which is
# the check), the windows tree the *_win32 ones, which only it has. The
# check costs most of what parsing a unit's headers costs: about as much as
# the unit's share of an optimised clang batch, a few seconds with GCC for a
# unit that includes the application's headers.
set(TARVIK_UNITY_BATCH 0 CACHE STRING "Units per unity batch (0: no batches)")

# tarvik_check_units_alone(SUITE PCH UNITS...): the object library SUITE_alone,
# which compiles UNITS as SUITE would, each on its own, and generates nothing.
# PCH names the precompiled header SUITE's units use (tarvik_test_framework,
# tarvik_windows_headers, or NONE).
function(tarvik_check_units_alone suite pch)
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
  if(TARVIK_PRECOMPILE_HEADERS AND NOT pch STREQUAL "NONE")
    target_precompile_headers(${check} REUSE_FROM ${pch})
  endif()
  set_property(TARGET ${check} PROPERTY CXX_COMPILER_LAUNCHER
    ${PROJECT_SOURCE_DIR}/tools/compile-alone ${CMAKE_CXX_COMPILER_LAUNCHER})
endfunction()

# tarvik_batch_units(BATCH-NAME UNITS...): one generated unit per
# TARVIK_UNITY_BATCH of UNITS, in order, each named BATCH-NAME with _N in
# place of @. Sets tarvik_batches to the batch files and tarvik_alone to the
# units that follow another in their batch and belong to this tree's check
# (the host tree checks the portable units, the windows tree the *_win32 ones).
function(tarvik_batch_units name)
  set(batches)
  set(alone)
  set(text)
  set(in_batch 0)
  set(index 0)
  list(LENGTH ARGN count)
  foreach(unit IN LISTS ARGN)
    if(in_batch GREATER 0 AND (NOT TARVIK_WINDOWS OR unit MATCHES "_win32(_test)?\\.cpp$"))
      list(APPEND alone ${unit})
    endif()
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${unit})
    string(APPEND text "#include \"${relative}\"\n")
    math(EXPR in_batch "${in_batch} + 1")
    math(EXPR position "${index} * ${TARVIK_UNITY_BATCH} + ${in_batch}")
    if(in_batch EQUAL TARVIK_UNITY_BATCH OR position EQUAL count)
      string(REPLACE "@" "_${index}" batch_name ${name})
      set(batch ${CMAKE_BINARY_DIR}/unity/${batch_name})
      file(CONFIGURE OUTPUT ${batch} CONTENT "${text}")
      list(APPEND batches ${batch})
      math(EXPR index "${index} + 1")
      set(text)
      set(in_batch 0)
    endif()
  endforeach()
  set(tarvik_batches ${batches} PARENT_SCOPE)
  set(tarvik_alone ${alone} PARENT_SCOPE)
endfunction()

# tarvik_split_units(TARGET): sets tarvik_units to TARGET's units below the
# source tree and tarvik_others to everything else it compiles (generated
# units, resources, headers).
function(tarvik_split_units target)
  get_target_property(sources ${target} SOURCES)
  set(units)
  set(others)
  foreach(source IN LISTS sources)
    string(FIND "${source}" "${PROJECT_SOURCE_DIR}/" in_sources)
    string(FIND "${source}" "${CMAKE_BINARY_DIR}/" in_build)
    if(source MATCHES "\\.cpp$" AND in_sources EQUAL 0 AND NOT in_build EQUAL 0)
      list(APPEND units ${source})
    else()
      list(APPEND others ${source})
    endif()
  endforeach()
  set(tarvik_units ${units} PARENT_SCOPE)
  set(tarvik_others ${others} PARENT_SCOPE)
endfunction()

# Called once every folder is configured, so that the sources
# tarvik_shared_test_source takes out of a program are left out here too.
# A test program's batches mix its units as they come. A library keeps its
# *_win32 units in batches of their own (named *_win32.cpp), which alone take
# the <windows.h> precompiled header, so that the portable units never see
# it or its macros.
function(tarvik_make_unity_batches)
  get_property(suites GLOBAL PROPERTY TARVIK_TEST_SUITES)
  foreach(suite IN LISTS suites)
    tarvik_split_units(${suite})
    list(LENGTH tarvik_units count)
    if(count LESS 2)
      continue()
    endif()
    tarvik_batch_units(${suite}@.cpp ${tarvik_units})
    set_property(TARGET ${suite} PROPERTY SOURCES ${tarvik_batches} ${tarvik_others})
    tarvik_check_units_alone(${suite} tarvik_test_framework ${tarvik_alone})
  endforeach()
  get_property(libraries GLOBAL PROPERTY TARVIK_LIBRARIES)
  foreach(library IN LISTS libraries)
    tarvik_split_units(${library})
    set(portable)
    set(win32)
    foreach(unit IN LISTS tarvik_units)
      if(unit MATCHES "_win32\\.cpp$")
        list(APPEND win32 ${unit})
      else()
        list(APPEND portable ${unit})
      endif()
    endforeach()
    set(sources)
    set(alone)
    foreach(kind portable win32)
      list(LENGTH ${kind} count)
      if(count LESS 2)
        list(APPEND sources ${${kind}})
        continue()
      endif()
      set(suffix .cpp)
      if(kind STREQUAL "win32")
        set(suffix _win32.cpp)
      endif()
      tarvik_batch_units(${library}@${suffix} ${${kind}})
      list(APPEND sources ${tarvik_batches})
      list(APPEND alone ${tarvik_alone})
    endforeach()
    set_property(TARGET ${library} PROPERTY SOURCES ${sources} ${tarvik_others})
    # The windows tree checks only *_win32 units alone, which take the
    # <windows.h> header there.
    set(pch NONE)
    if(TARVIK_WINDOWS)
      set(pch tarvik_windows_headers)
    endif()
    tarvik_check_units_alone(${library} ${pch} ${alone})
    # A unit may include a file that a custom command of the library makes:
    # the check then depends on the library, which makes the file first.
    foreach(other IN LISTS tarvik_others)
      string(FIND "${other}" "${CMAKE_BINARY_DIR}/" generated)
      if(generated EQUAL 0 AND TARGET ${library}_alone)
        add_dependencies(${library}_alone ${library})
        break()
      endif()
    endforeach()
  endforeach()
endfunction()
if(TARVIK_UNITY_BATCH GREATER 1)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvik_make_unity_batches)
endif()
