# Compiler settings shared by every Tarvik target.
add_library(tarvik_build_settings INTERFACE)
target_compile_options(tarvik_build_settings INTERFACE
  -Wall -Wextra -Wno-unused-parameter
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
target_include_directories(tarvik_build_settings INTERFACE ${PROJECT_SOURCE_DIR})
if(TARVIK_WINDOWS)
  # Unicode Win32 API, Windows 7 or later, no min/max macros.
  target_compile_definitions(tarvik_build_settings INTERFACE
    UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
endif()

# tarvik_library(NAME SOURCES... [WINDOWS_SOURCES...] [POSIX_SOURCES...] [LINKS...])
#   A static library of one subsystem. Windows-only and POSIX-only units are
#   compiled only in their own tree.
function(tarvik_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;WINDOWS_SOURCES;POSIX_SOURCES;LINKS" ${ARGN})
  set(sources ${ARG_SOURCES})
  if(TARVIK_WINDOWS)
    list(APPEND sources ${ARG_WINDOWS_SOURCES})
  else()
    list(APPEND sources ${ARG_POSIX_SOURCES})
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC tarvik_build_settings ${ARG_LINKS})
endfunction()
