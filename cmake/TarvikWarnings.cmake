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

# tarvik_sources(OUT DIR): every .cpp below DIR that belongs in this tree.
#   Units named *_win32.cpp are compiled only in the windows tree, *_posix.cpp
#   only in the host tree; all others in both. A subfolder with a
#   CMakeLists.txt of its own is another target, so its sources are left out.
function(tarvik_sources out dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE nested_lists CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  set(nested_dirs)
  foreach(list_file IN LISTS nested_lists)
    get_filename_component(nested_dir ${list_file} DIRECTORY)
    list(APPEND nested_dirs ${nested_dir}/)
  endforeach()
  set(kept)
  foreach(file IN LISTS all)
    set(in_nested FALSE)
    foreach(nested_dir IN LISTS nested_dirs)
      string(FIND ${file} ${nested_dir} at)
      if(at EQUAL 0)
        set(in_nested TRUE)
      endif()
    endforeach()
    if(in_nested)
      continue()
    endif()
    if(file MATCHES "_win32(_test)?\\.cpp$" AND NOT TARVIK_WINDOWS)
      continue()
    endif()
    if(file MATCHES "_posix(_test)?\\.cpp$" AND TARVIK_WINDOWS)
      continue()
    endif()
    list(APPEND kept ${file})
  endforeach()
  list(SORT kept)
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# tarvik_library(NAME DIRECTORY DIR [LINKS...] [WINDOWS_LINKS...])
#   The static library of one subsystem, made of the sources below DIR.
function(tarvik_library name)
  cmake_parse_arguments(ARG "" "DIRECTORY" "LINKS;WINDOWS_LINKS" ${ARGN})
  tarvik_sources(sources ${ARG_DIRECTORY})
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC tarvik_build_settings ${ARG_LINKS})
  target_compile_options(${name} PRIVATE ${tarvik_coverage_flags})
  if(TARVIK_WINDOWS)
    target_link_libraries(${name} PUBLIC ${ARG_WINDOWS_LINKS})
  endif()
  set_property(GLOBAL APPEND PROPERTY TARVIK_LIBRARIES ${name})
endfunction()
