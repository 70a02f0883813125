# Precompiled headers: a header that many units of a tree include is parsed
# once per tree instead of once per unit. Each header set has one small
# producer target; the targets that use it take its PCH with REUSE_FROM,
# which works because every Tarvik target of a tree is compiled with the same
# flags (extra -D definitions of a test program do not matter to the PCH).
#
#   tarvik_test_framework   <gtest/gtest.h> and <gmock/gmock.h>, for every
#                           unit of every test program (tarvik_test_suite).
#   tarvik_windows_headers  <windows.h> (windows tree), for the *_win32.cpp
#                           units of the libraries only: portable units never
#                           see it.
#   tarvik_standard_headers the standard library and {fmt} headers most
#                           library units include, for every library unit of
#                           a host tree configured with TARVIK_LIBRARY_PCH=ON
#                           (continuous integration: that tree compiles every
#                           unit on its own, so parsing them was a quarter of
#                           its library units' time). A developer's tree goes
#                           without, so that there every unit is still seen
#                           to name the standard headers it uses.
#
# TARVIK_PRECOMPILE_HEADERS=OFF builds without them (to check that every unit
# still names the headers it needs).
#
# A PCH names the folder it was made in, and a GCC one differs from one run
# to the next, so a unit that uses it would miss ccache in every fresh clone.
# The producers therefore compile through tools/pch-compile, which writes
# beside each PCH a checksum of what it was made from without the work
# tree's folder; tools/build-lib.sh tells ccache to hash that checksum
# instead of the PCH (CCACHE_PCH_EXTSUM).
option(TARVIK_PRECOMPILE_HEADERS "Precompile the test framework and Windows headers" ON)
option(TARVIK_LIBRARY_PCH "Precompile the standard headers for the library units (host tree)" OFF)

# clang is told to use a PCH through the driver's -include (which finds
# cmake_pch.hxx.pch beside the header), as GCC is, instead of CMake's
# "-Xclang -include -Xclang PATH": ccache rewrites the path of a plain
# -include relative to the work tree but hashes the other as it stands, so
# units would miss the cache in every clone in another folder.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
endif()

set(tarvik_pch_anchor ${CMAKE_BINARY_DIR}/precompiled/anchor.cpp)
file(CONFIGURE OUTPUT ${tarvik_pch_anchor} CONTENT "// The unit a precompiled header is made beside.\n")

# tarvik_pch_producer(NAME HEADERS... LINKS...): an object library that only
# makes the PCH of HEADERS with the tree's flags and the include paths of LINKS.
function(tarvik_pch_producer name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LINKS" ${ARGN})
  add_library(${name} OBJECT ${tarvik_pch_anchor})
  target_link_libraries(${name} PRIVATE tarvik_build_settings ${ARG_LINKS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
  set_target_properties(${name} PROPERTIES
    CXX_COMPILER_LAUNCHER "${PROJECT_SOURCE_DIR}/tools/pch-compile;${PROJECT_SOURCE_DIR}")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    # Without the source files' times in the PCH, ccache can cache the units
    # that use it (with the sloppiness tools/build-lib.sh sets).
    target_compile_options(${name} PRIVATE -Xclang -fno-pch-timestamp)
  endif()
endfunction()

if(TARVIK_PRECOMPILE_HEADERS)
  tarvik_pch_producer(tarvik_test_framework HEADERS <gtest/gtest.h> <gmock/gmock.h> LINKS GTest::gmock GTest::gtest)
  tarvik_test_code(tarvik_test_framework)
  if(TARVIK_WINDOWS)
    tarvik_pch_producer(tarvik_windows_headers HEADERS <windows.h>)
  endif()
endif()

# tarvik_use_test_framework_pch(TARGET): called by tarvik_test_suite.
function(tarvik_use_test_framework_pch target)
  if(TARVIK_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} REUSE_FROM tarvik_test_framework)
  endif()
endfunction()

# Once every folder is configured (so that sources added with target_sources
# after tarvik_library count too), each library with *_win32.cpp units takes
# the <windows.h> PCH for those units and no others.
function(tarvik_use_windows_headers_pch)
  get_property(libraries GLOBAL PROPERTY TARVIK_LIBRARIES)
  foreach(library IN LISTS libraries)
    get_target_property(sources ${library} SOURCES)
    set(portable)
    set(win32 FALSE)
    foreach(source IN LISTS sources)
      if(source MATCHES "_win32\\.cpp$")
        set(win32 TRUE)
      else()
        list(APPEND portable ${source})
      endif()
    endforeach()
    if(win32)
      target_precompile_headers(${library} REUSE_FROM tarvik_windows_headers)
      if(portable)
        set_source_files_properties(${portable} TARGET_DIRECTORY ${library}
          PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endif()
  endforeach()
endfunction()
if(TARVIK_PRECOMPILE_HEADERS AND TARVIK_WINDOWS)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvik_use_windows_headers_pch)
endif()

if(TARVIK_PRECOMPILE_HEADERS AND TARVIK_LIBRARY_PCH AND NOT TARVIK_WINDOWS)
  tarvik_pch_producer(tarvik_standard_headers LINKS fmt::fmt HEADERS
    <algorithm> <array> <atomic> <bit> <chrono> <cmath> <condition_variable> <cstddef> <cstdint> <cstdio>
    <cstdlib> <cstring> <cwchar> <deque> <functional> <iterator> <limits> <map> <memory> <mutex> <optional>
    <set> <span> <stdexcept> <string> <string_view> <system_error> <thread> <unordered_map> <unordered_set>
    <utility> <vector> <fmt/format.h> <fmt/xchar.h>)
  # Made with the libraries' own flags, coverage instrumentation included.
  target_compile_options(tarvik_standard_headers PRIVATE ${tarvik_coverage_flags})
  function(tarvik_use_standard_headers_pch)
    get_property(libraries GLOBAL PROPERTY TARVIK_LIBRARIES)
    foreach(library IN LISTS libraries)
      target_precompile_headers(${library} REUSE_FROM tarvik_standard_headers)
    endforeach()
  endfunction()
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tarvik_use_standard_headers_pch)
endif()
