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
# included, so with batches every unit is still shown to compile on its own:
#   - the first unit of a batch has nothing before it;
#   - in the windows tree every *_win32 unit (which only that tree has) is
#     the first of a batch of its own, the rest of the batch portable units;
#   - the host tree checks every other portable unit on its own
#     (tarvik_check_units_alone): compiled with its program's flags up to the
#     end of semantic analysis only (tools/compile-alone), which ccache keeps
#     like any other compile. With clang that is about a fifth of a unit's
#     share of its batch; GCC's front end is several times dearer, which is
#     why the windows tree orders its batches instead.
# The libraries' units are never batched.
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
    set(heads)
    set(units)
    set(others)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$" OR NOT IS_ABSOLUTE "${source}")
        list(APPEND others ${source})
      elseif(TARVIK_WINDOWS AND source MATCHES "_win32(_test)?\\.cpp$")
        list(APPEND heads ${source})
      else()
        list(APPEND units ${source})
      endif()
    endforeach()
    list(LENGTH heads head_count)
    list(LENGTH units unit_count)
    math(EXPR count "${head_count} + ${unit_count}")
    if(count LESS 2)
      continue()
    endif()
    # As many batches as it takes for N units each, and one at least for
    # every head.
    math(EXPR batch_count "(${count} + ${TARVIK_UNITY_BATCH} - 1) / ${TARVIK_UNITY_BATCH}")
    if(batch_count LESS head_count)
      set(batch_count ${head_count})
    endif()
    set(batches)
    set(alone)
    set(next 0)
    math(EXPR last "${batch_count} - 1")
    foreach(index RANGE ${last})
      set(members)
      if(index LESS head_count)
        list(GET heads ${index} head)
        list(APPEND members ${head})
      endif()
      # The portable units fill the batches in name order, N to a batch
      # with its head counted.
      list(LENGTH members taken)
      while(taken LESS TARVIK_UNITY_BATCH AND next LESS unit_count)
        list(GET units ${next} unit)
        if(members)
          list(APPEND alone ${unit})
        endif()
        list(APPEND members ${unit})
        math(EXPR next "${next} + 1")
        math(EXPR taken "${taken} + 1")
      endwhile()
      if(NOT members)
        continue()
      endif()
      set(text)
      foreach(member IN LISTS members)
        file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${member})
        string(APPEND text "#include \"${relative}\"\n")
      endforeach()
      set(batch ${CMAKE_BINARY_DIR}/unity/${suite}_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${text}")
      list(APPEND batches ${batch})
    endforeach()
    set_property(TARGET ${suite} PROPERTY SOURCES ${batches} ${others})
    if(NOT TARVIK_WINDOWS)
      tarvik_check_units_alone(${suite} ${alone})
    endif()
  endforeach()
endfunction()
if(TARVIK_UNITY_BATCH GREATER 1)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvik_make_unity_batches)
endif()
